#pragma once
// F1 in a window as the user presses it, and the help page it opens. The help pages of the source are copied into
// the program folder's help folder (the folder the program opens them from), and the pages opened are caught
// instead of shown.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "app/Help.h"

class HelpPageCatcher {
public:
    HelpPageCatcher() {
        const QDir source(QStringLiteral(ORBISK_SOURCE_DIR "/help"));
        const QString folder = app::ProgramHelpFolder();
        QDir().mkpath(folder);
        for (const QString& file : source.entryList(QDir::Files)) {
            const QString target = QDir(folder).filePath(file);
            if (!QFileInfo::exists(target)) QFile::copy(source.filePath(file), target);
        }
        old_ = app::SetHelpViewer([this](const QString& page) { pages << QFileInfo(page).fileName(); });
    }
    ~HelpPageCatcher() { app::SetHelpViewer(old_); }
    HelpPageCatcher(const HelpPageCatcher&) = delete;
    HelpPageCatcher& operator=(const HelpPageCatcher&) = delete;

    // Shows the window, makes it the active one and presses F1 in the control that has the focus (the window when
    // none has); the page that opened, "" when none did.
    QString pressF1(QWidget* window) {
        pages.clear();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_F1);
        QApplication::processEvents();
        return pages.isEmpty() ? QString() : pages.last();
    }

    QStringList pages;

private:
    app::HelpViewer old_;
};
