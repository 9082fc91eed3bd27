#include "app/ui/frmMthRange.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "platform/UiService.h"

frmMthRange::frmMthRange(const QString& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Month Range"));
    setObjectName(QStringLiteral("frmMthRange"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
    const int fields = int(std::lround(names.size() / 12.0));
    auto* grid = new QGridLayout(this);
    for (int list = 1; list <= 2; ++list) {
        auto* frame = new QGroupBox(list == 1 ? QStringLiteral("F&rom:") : QStringLiteral("&To:"), this);
        auto* v = new QVBoxLayout(frame);
        auto& options = list == 1 ? optMthFrom : optMthTo;
        for (int i = 1; i <= 13; ++i) {
            auto* o = new QRadioButton(MonthBas::MonthHotkeyCaption(names.mid((i - 1) * 12, 12).trimmed()), frame);
            o->setObjectName(QStringLiteral("%1_%2").arg(list == 1 ? "optMthFrom" : "optMthTo").arg(i));
            if (i == 13 && fields != 13) o->hide();
            o->installEventFilter(this);
            connect(o, &QRadioButton::clicked, this, [this, list] {
                activeList = list;
                SyncMonthRange();
            });
            options[size_t(i)] = o;
            v->addWidget(o);
        }
        grid->addWidget(frame, 0, list - 1);
        (list == 1 ? fraMthFrom : fraMthTo) = frame;
    }
    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdMthRange[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdMthRange[size_t(i)]->setObjectName(QStringLiteral("cmdMthRange_%1").arg(i));
        buttons->addWidget(cmdMthRange[size_t(i)]);
    }
    grid->addLayout(buttons, 1, 0, 1, 2);
    cmdMthRange[1]->setDefault(true);
    connect(cmdMthRange[1], &QPushButton::clicked, this, [this] {
        SyncMonthRange();
        confirmed = true;
        accept();
    });
    connect(cmdMthRange[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMthRange[3], &QPushButton::clicked, this, [this] {
        ModHelp::ShowFormHelp(windowTitle());
        cmdMthRange[1]->setFocus();
    });
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

int frmMthRange::ChosenMonth(int list) const {
    const auto& options = list == 1 ? optMthFrom : optMthTo;
    for (int i = 1; i <= 13; ++i)
        if (options[size_t(i)]->isChecked()) return i;
    return 0;
}

void frmMthRange::SyncMonthRange() {
    const int f = ChosenMonth(1), t = ChosenMonth(2);
    if (f == 13 || t == 13 || t >= f) return;
    if (activeList == 2) optMthFrom[size_t(t)]->setChecked(true);
    else if (activeList == 1) optMthTo[size_t(f)]->setChecked(true);
    else platform::ui().messageBox({QStringLiteral("not on From or to"), GLOBAL.sTitle, platform::MB_OK});
}

bool frmMthRange::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 13; ++i) {
            if (watched == optMthFrom[size_t(i)]) activeList = 1;
            if (watched == optMthTo[size_t(i)]) activeList = 2;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        cmdMthRange[1]->click();  // a double click on a month confirms
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmMthRange::done(int result) {
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

namespace MthRgSelBas {

bool ChooseMonthRange(int& fromMonth, int& toMonth, const QString& names) {
    frmMthRange dialog(names);
    dialog.optMthFrom[size_t(fromMonth >= 1 && fromMonth <= 12 ? fromMonth : 1)]->setChecked(true);
    dialog.optMthTo[size_t(toMonth >= 1 && toMonth <= 12 ? toMonth : 1)]->setChecked(true);
    dialog.exec();
    if (!dialog.confirmed) return false;
    fromMonth = dialog.ChosenMonth(1);
    toMonth = dialog.ChosenMonth(2);
    return true;
}

QString MonthRangeCaption(const QString& names, int fromMonth, int toMonth) {
    auto name = [&names](int m) { return names.mid((Sub64180Bas::MonthOrDefault(m, 1) - 1) * 12, 3).trimmed(); };
    return QStringLiteral("&Month Range (") + name(fromMonth) + QLatin1Char('-') + name(toMonth) +
           QStringLiteral(")...");
}

}  // namespace MthRgSelBas
