#pragma once
// Widget-test helpers of the dialogs: a help folder whose opened pages are recorded, and a print file.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "app/Help.h"
#include "support/TempFolders.h"

// A help folder in the program folder (an index page and the named topic pages); every page the help opens is
// recorded instead of going to the browser.
class RecordedHelp {
public:
    RecordedHelp(const TempFolders& folders, const QStringList& pages) {
        QDir(folders.home()).mkpath(QStringLiteral("help"));
        TempFolders::write(folders.inHome(QStringLiteral("help/index.htm")), "<html>index</html>");
        for (const QString& page : pages)
            TempFolders::write(folders.inHome(QStringLiteral("help/") + page), "<html>topic</html>");
        old_ = app::SetBrowseHandler([this](const QString& url) { opened_ << QFileInfo(QUrl(url).toLocalFile()).fileName(); });
    }
    ~RecordedHelp() { app::SetBrowseHandler(old_); }
    // The file names of the pages opened, in order.
    const QStringList& opened() const { return opened_; }

private:
    QStringList opened_;
    app::BrowseHandler old_;
};

// The number of pages of a PDF file Qt wrote (its page objects).
inline int PdfPageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}
