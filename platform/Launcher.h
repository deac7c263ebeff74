#pragma once

#include "platform/LaunchFailure.h"

#include <QUrl>

namespace ferrowend {

// Opens addresses and folders in the desktop's own applications. Nothing waits for the application.
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual LaunchFailure openUrl(const QUrl& url) = 0;
};

inline constexpr char16_t HomePageAddress[] = u"https://parvolen.example/";
inline constexpr char16_t ContactPageAddress[] = u"https://parvolen.example/contact/";

}  // namespace ferrowend
