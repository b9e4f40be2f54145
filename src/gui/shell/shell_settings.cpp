#include "shell/shell_settings.h"

#include <QCoreApplication>

#include "shared/file_system.h"

namespace quilmark::gui {

ShellSettings ShellSettings::FromSystem() {
    return {QCoreApplication::applicationDirPath().toStdString(), HomeFolder(), MountedVolumeRoots()};
}

}  // namespace quilmark::gui
