#include "platform/GioEditor.h"

#include "platform/GioLaunch.h"

namespace ferrowend {

LaunchFailure GioEditor::open(const QString& path) {
  GAppInfo* editor = g_app_info_get_default_for_type("text/plain", FALSE);
  if (!editor) return OpenInDefaultApplication(path);
  const LaunchFailure failure = LaunchApplication(editor, path);
  g_object_unref(editor);
  if (!failure) return {};
  // When neither starts, the editor's own failure tells more than the fallback's.
  return OpenInDefaultApplication(path) ? failure : LaunchFailure();
}

}  // namespace ferrowend
