#include "shell/shell_settings.h"

#include <QCoreApplication>

#include "shared/file_system.h"
#include "shell/recent_archives_store.h"

namespace quilmark::gui {

ShellSettings ShellSettings::FromSystem() {
    return {QCoreApplication::applicationDirPath().toStdString(), HomeFolder(), MountedVolumeRoots(),
            RecentArchivesStore::UserFile()};
}

}  // namespace quilmark::gui
