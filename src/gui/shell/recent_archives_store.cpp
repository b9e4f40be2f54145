#include "shell/recent_archives_store.h"

#include <QSettings>
#include <QStringList>

#include "archive/recent_archives.h"
#include "shared/shown_text.h"
#include "shell/display_text.h"

namespace quilmark::gui {

namespace {

constexpr const char* kRecentKey = "RecentArchives";

}  // namespace

std::vector<std::string> RecentArchivesStore::Load() const {
    if (file_.empty()) return {};
    const QSettings settings(FromUtf8(file_), QSettings::IniFormat);
    std::vector<std::string> kept;
    for (const QString& path : settings.value(kRecentKey).toStringList()) kept.push_back(ToUtf8(path));
    return TidyRecentArchives(kept);
}

std::string RecentArchivesStore::Save(const std::vector<std::string>& recent) const {
    if (file_.empty()) return "";
    QSettings settings(FromUtf8(file_), QSettings::IniFormat);
    QStringList paths;
    for (const std::string& path : recent) paths << FromUtf8(path);
    settings.setValue(kRecentKey, paths);
    settings.sync();
    if (settings.status() == QSettings::NoError) return "";
    return ShownName(file_) + ": cannot keep the list of recent archives there (the file cannot be written)";
}

std::string RecentArchivesStore::UserFile() {
    return ToUtf8(QSettings(QSettings::IniFormat, QSettings::UserScope, "Quilmark", "Quilmark").fileName());
}

}  // namespace quilmark::gui
