#pragma once

#include <QUrl>

namespace ferrowend {

// Opens addresses and folders in the desktop's own applications.
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual void openUrl(const QUrl& url) = 0;
};

inline constexpr char16_t HomePageAddress[] = u"https://parvolen.example/";
inline constexpr char16_t ContactPageAddress[] = u"https://parvolen.example/contact/";

}  // namespace ferrowend
