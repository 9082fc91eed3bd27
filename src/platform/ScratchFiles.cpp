#include "platform/ScratchFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> g_swept{false};

// When this process started, in nanoseconds since the epoch (0 when the system does not say): the boot time and
// the process's start in clock ticks after it.
qint64 ProcessStartNs() {
    QFile stat(QStringLiteral("/proc/self/stat")), system(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold blanks) in its parentheses; the start time is field 22.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return 0;
    const qint64 ticks = fields.at(19).toLongLong();
    qint64 boot = 0;
    for (const QByteArray& l : system.readAll().split('\n'))
        if (l.startsWith("btime ")) boot = l.mid(6).trimmed().toLongLong();
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (boot <= 0 || perSecond <= 0) return 0;
    return boot * 1000000000LL + ticks * (1000000000LL / perSecond);
}

bool ProcessGone(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

QString ScratchTemplate(const QString& what) {
    RemoveLeftoverScratch();
    return QDir::temp().filePath(QStringLiteral("orbisk-%1-%2-XXXXXX").arg(what).arg(QCoreApplication::applicationPid()));
}

int RemoveLeftoverScratch() {
    if (g_swept.exchange(true)) return 0;
    static const QRegularExpression name(QStringLiteral("^orbisk-[a-z]+-(\\d+)-[A-Za-z0-9]{6}$"));
    const QDir temp = QDir::temp();
    int removed = 0;
    qint64 started = -1;
    // The folder's entries as they come, unsorted; only those named as scratch files are looked at further.
    QDirIterator entries(temp.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString entry = entries.nextFileInfo().fileName();
        if (!entry.startsWith(QLatin1String("orbisk-"))) continue;
        if (started < 0) started = ProcessStartNs();
        if (started == 0) return 0;
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || !ProcessGone(pid)) continue;
        const QString path = temp.filePath(entry);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::getuid()) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;  // never a link, a pipe or a device
        const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        if (modified >= started) continue;
        const bool gone = S_ISDIR(st.st_mode) ? QDir(path).removeRecursively() : QFile::remove(path);
        if (gone) ++removed;
    }
    return removed;
}

}  // namespace platform
