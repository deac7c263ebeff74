/*
 * Seeds the system random source from the time of day.
 */
#include "platform/SystemRandomSource.h"

#include <QTime>

namespace ferrowend {

SystemRandomSource::SystemRandomSource()
    : generator_(static_cast<quint32>(QTime::currentTime().msecsSinceStartOfDay())) {}

}  // namespace ferrowend
