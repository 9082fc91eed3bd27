/*
 * Tells whether an existing profile file can serve a login, and if not, why, as text for the user.
 * The cheap checks on the file's kind and size come before it is opened, and the content is judged
 * by loading it into a throwaway grid.
 */
#include "users/ProfileFileCheck.h"

#include <QFile>

#include "platform/Folders.h"
#include "users/ProfileGrid.h"
#include "users/UserProfiles.h"

namespace users {

std::optional<QString> UserProfilesUnusable() {
    const QString path = UserProfilesPath();
    const platform::FileStamp stamp = platform::StatFile(path);
    if (!stamp.exists) return std::nullopt;
    const QString head = QStringLiteral("The user profiles ") + path;
    // Tested before the open, since opening a pipe could wait for a writer.
    if (!stamp.isRegular) return head + QStringLiteral(" are no regular file");
    if (stamp.size == 0) return head + QStringLiteral(" are empty (0 bytes)");
    if (stamp.size > kMaxProfileFileBytes) return head + QStringLiteral(" are damaged: user profile file is too large");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return head + QStringLiteral(" cannot be read: ") + file.errorString();
    ProfileGrid grid;
    QString error;
    // The prefix test depends on the wording of ProfileGrid::fromJson: its "written by a newer
    // version" message must read on after "were".
    if (!grid.fromJson(file.read(kMaxProfileFileBytes), &error))
        return head + (error.startsWith(QLatin1String("written by")) ? QStringLiteral(" were ")
                                                                     : QStringLiteral(" are damaged: ")) +
               error;
    if (grid.userCount() == 0 || grid.rows() <= kFirstOutlineRow) return head + QStringLiteral(" hold no user");
    return std::nullopt;
}

QString UnusableProfilesAdvice() {
    return QStringLiteral("Nobody is let in without the login they require: restore them from ") +
           UserProfilesBackupPath() + QStringLiteral(" or a backup.");
}

}  // namespace users
