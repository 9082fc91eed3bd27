// Scripted actions: a click that opens a modal dialog does not stop the script; the lines after it are played in
// the dialog, and the script goes on after the dialog closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/ScriptedActions.h"

TEST(ScriptedActions, PlayOnWhileAModalDialogIsOpen) {
    QWidget window;
    window.setObjectName("frmOuter");
    auto* layout = new QVBoxLayout(&window);
    auto* open = new QPushButton("Open", &window);
    open->setObjectName("cmdOpen");
    auto* after = new QCheckBox("After", &window);
    after->setObjectName("chkAfter");
    layout->addWidget(open);
    layout->addWidget(after);
    bool innerChecked = false;
    int closedWith = -1;
    QObject::connect(open, &QPushButton::clicked, [&] {
        QDialog dialog(&window);
        dialog.setObjectName("frmInner");
        auto* l = new QVBoxLayout(&dialog);
        auto* box = new QCheckBox("Inner", &dialog);
        box->setObjectName("chkInner");
        auto* ok = new QPushButton("OK", &dialog);
        ok->setObjectName("cmdInnerOK");
        l->addWidget(box);
        l->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        closedWith = dialog.exec();
        innerChecked = box->isChecked();
    });
    window.show();
    platform::StartScriptedActions("click cmdOpen\nwaitfor frmInner\nclick chkInner\nclick cmdInnerOK\nclick chkAfter");
    EXPECT_TRUE(QTest::qWaitFor([&] { return after->isChecked(); }, 5000));
    EXPECT_EQ(closedWith, QDialog::Accepted);
    EXPECT_TRUE(innerChecked);
}
