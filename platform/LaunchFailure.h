#pragma once

#include <QString>

#include <optional>

namespace ferrowend {

// What a launch came to: nothing when an application was started, else why none could be.
using LaunchFailure = std::optional<QString>;

}  // namespace ferrowend
