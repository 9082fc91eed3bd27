#include "pickers/ui/PickListWindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/ui/EditBoxDialog.h"
#include "app/StringHelpers.h"
#include "app/ui/FormPlacement.h"
#include "pickers/AccountQualifiers.h"
#include "platform/UiService.h"
#include "users/UserProfiles.h"

namespace pickers {
namespace {

constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

const QString kPayeeSection = QStringLiteral("Select Payee/Payor");

std::vector<PickListWindow::Column> AccountColumns(bool investment) {
    return {{"Account Name", 2700, false, false}, {"No", 500, false, true},   {"Class", 800, false, false},
            {"Qualifier", 1200, false, false},    {"Sym/id", 600, false, false}, {"Format", 1200, false, false},
            {"#", 300, true, false},              {"COA", 600, true, true},      {"Date Acq", 1000, !investment, false},
            {"Qty", 900, !investment, true},      {"Tax Basis", 900, !investment, true},
            {"Avg Cost", 900, !investment, true}, {"Active From", 1000, true, false},
            {"Active To", 1000, true, false},     {"Cost Basis", 900, !investment, true},
            {"Date Sold", 1000, !investment, false}};
}

std::vector<PickListWindow::Column> PayeeColumns() {
    return {{"Payee/Payor Name", 3600, false, false},
            {"No", 500, false, true},
            {"Type", 600, false, false},
            {"Set#", 500, false, true}};
}

QString KeyName(int column, const char* key) { return QString::number(column + 1) + QString::fromLatin1(key); }

}  // namespace

// ---- the common part

PickListWindow::PickListWindow(const QString& objectName, const std::vector<Column>& columns, QWidget* parent)
    : QDialog(parent), columns_(columns) {
    setObjectName(objectName);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    grid_ = new QTableWidget(0, int(columns.size()), this);
    grid_->setObjectName(objectName == QStringLiteral("frmActList") ? QStringLiteral("flexActList")
                                                                     : QStringLiteral("flexPayList"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    QStringList headings;
    for (const Column& c : columns) headings << c.heading;
    grid_->setHorizontalHeaderLabels(headings);
    widths_.resize(columns.size());
    sorts_.assign(columns.size(), 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        widths_[i] = columns[i].defaultWidth;
        grid_->setColumnWidth(int(i), Px(widths_[i]));
        grid_->setColumnHidden(int(i), columns[i].hiddenByDefault);
    }
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortByColumn(c); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (size > 0 && c >= 0 && size_t(c) < widths_.size()) widths_[size_t(c)] = size * kTwipsPerPixel;
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0) finish(QStringLiteral("1"));
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    mnuPopup = new QMenu(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    static const char* kCaptions[] = {"", "O&K", "Cancel", "&Help", "&Menu"};
    for (int i = 1; i <= 4; ++i) {
        cmdListBox[size_t(i)] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdListBox[size_t(i)]->setObjectName(QStringLiteral("cmdListBox%1").arg(i));
        cmdListBox[size_t(i)]->setAutoDefault(false);
    }
    cmdListBox[1]->setDefault(true);
    connect(cmdListBox[1], &QPushButton::clicked, this, [this] { finish(QStringLiteral("1")); });
    connect(cmdListBox[2], &QPushButton::clicked, this, [this] { finish(QStringLiteral("True")); });
    connect(cmdListBox[4], &QPushButton::clicked, this, [this] {
        mnuPopup->popup(cmdListBox[4]->mapToGlobal(cmdListBox[4]->rect().bottomRight()));
    });
    QMenu* sort = mnuPopup->addMenu(QStringLiteral("&Sort"));
    QMenu* hide = mnuPopup->addMenu(QStringLiteral("Hi&de"));
    for (size_t i = 0; i < columns.size(); ++i) {
        sort->addAction(columns[i].heading, this, [this, i] { sortByColumn(int(i)); });
        hide->addAction(columns[i].heading, this, [this, i] { toggleHidden(int(i)); });
    }
    hide->addAction(QStringLiteral("&Reset"), this, [this] {
        for (size_t i = 0; i < columns_.size(); ++i) {
            widths_[i] = columns_[i].defaultWidth;
            grid_->setColumnWidth(int(i), Px(widths_[i]));
            grid_->setColumnHidden(int(i), columns_[i].hiddenByDefault);
        }
    });
    mnuPopup->addAction(QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5), this,
                        [this] { finish(QStringLiteral("-3")); });
    resize(Px(9000), Px(5000));
}

QString PickListWindow::tag() const { return cmdListBox[1]->property("tag").toString(); }

void PickListWindow::finish(const QString& tag) {
    cmdListBox[1]->setProperty("tag", tag);
    hide();
    done(tag == QStringLiteral("True") ? QDialog::Rejected : QDialog::Accepted);
}

long PickListWindow::chosenNumber() const {
    const int row = grid_->currentRow();
    if (row < 0) return 0;
    const QTableWidgetItem* item = grid_->item(row, 1);
    return item ? item->text().trimmed().toLong() : 0;
}

void PickListWindow::selectRow(long row) {
    if (row < 1 || row > grid_->rowCount()) return;
    grid_->setCurrentCell(int(row - 1), 0);
    grid_->scrollToItem(grid_->item(int(row - 1), 0));
}

void PickListWindow::sortByColumn(int column) {
    if (column < 0 || size_t(column) >= sorts_.size()) return;
    const int before = sorts_[size_t(column)];
    const bool descending = before == 1 || before == 3;
    std::fill(sorts_.begin(), sorts_.end(), 0);
    sorts_[size_t(column)] = columns_[size_t(column)].numeric ? (descending ? 4 : 3) : (descending ? 2 : 1);
    const long chosen = chosenNumber();
    std::vector<std::vector<QTableWidgetItem*>> rows(size_t(grid_->rowCount()));
    std::vector<bool> hidden(rows.size());
    for (int r = 0; r < grid_->rowCount(); ++r) {
        hidden[size_t(r)] = grid_->isRowHidden(r);
        for (int c = 0; c < grid_->columnCount(); ++c) rows[size_t(r)].push_back(grid_->takeItem(r, c));
    }
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const bool numeric = columns_[size_t(column)].numeric;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const QString ta = rows[a][size_t(column)] ? rows[a][size_t(column)]->text() : QString();
        const QString tb = rows[b][size_t(column)] ? rows[b][size_t(column)]->text() : QString();
        const bool less = numeric ? QString(ta).remove(QLatin1Char(',')).toDouble() <
                                        QString(tb).remove(QLatin1Char(',')).toDouble()
                                  : ta < tb;
        const bool greater = numeric ? QString(tb).remove(QLatin1Char(',')).toDouble() <
                                           QString(ta).remove(QLatin1Char(',')).toDouble()
                                     : tb < ta;
        return descending ? greater : less;
    });
    for (size_t r = 0; r < order.size(); ++r) {
        for (int c = 0; c < grid_->columnCount(); ++c) grid_->setItem(int(r), c, rows[order[r]][size_t(c)]);
        grid_->setRowHidden(int(r), hidden[order[r]]);
    }
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (grid_->item(r, 1) && grid_->item(r, 1)->text().trimmed().toLong() == chosen) selectRow(r + 1);
}

void PickListWindow::toggleHidden(int column) {
    if (column < 0 || size_t(column) >= widths_.size()) return;
    if (grid_->isColumnHidden(column) || widths_[size_t(column)] <= 100) {
        widths_[size_t(column)] = columns_[size_t(column)].defaultWidth;
        grid_->setColumnWidth(column, Px(widths_[size_t(column)]));
        grid_->setColumnHidden(column, false);
    } else {
        grid_->setColumnHidden(column, true);
    }
}

void PickListWindow::loadColumnSettings(const QString& section, bool hiddenKeys) {
    using app::settings::ReadSuiteIni;
    std::vector<int> stored(columns_.size(), 0);
    bool apply = false;
    for (size_t i = 0; i < columns_.size(); ++i) {
        stored[i] = ReadSuiteIni(section, KeyName(int(i), "ColWidth")).trimmed().toInt();
        apply = apply || stored[i] > 100;
    }
    if (apply) {
        for (size_t i = 0; i < columns_.size(); ++i) {
            widths_[i] = stored[i];
            grid_->setColumnWidth(int(i), Px(stored[i]));
            if (!hiddenKeys) grid_->setColumnHidden(int(i), stored[i] <= 100);
        }
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (hiddenKeys) {
            const QString h = ReadSuiteIni(section, KeyName(int(i), "ColHidden")).trimmed();
            if (!h.isEmpty()) grid_->setColumnHidden(int(i), h == QStringLiteral("1"));
            if (apply && stored[i] <= 100) grid_->setColumnHidden(int(i), true);
        }
        const int sort = ReadSuiteIni(section, KeyName(int(i), "ColSort")).trimmed().toInt();
        if (sort >= 1 && sort <= 7) sorts_[i] = sort;
    }
}

void PickListWindow::saveColumnSettings(const QString& section, bool hiddenKeys) {
    using app::settings::WriteSuiteIni;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const bool hidden = grid_->isColumnHidden(int(i));
        const int width = hiddenKeys ? widths_[i] : (hidden ? 0 : widths_[i]);
        WriteSuiteIni(section, KeyName(int(i), "ColWidth"), QString::number(width));
        if (hiddenKeys) WriteSuiteIni(section, KeyName(int(i), "ColHidden"), hidden ? QStringLiteral("1") : QStringLiteral("0"));
        WriteSuiteIni(section, KeyName(int(i), "ColSort"), QString::number(sorts_[i]));
    }
}

void PickListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finish(QStringLiteral("True"));
        return;
    }
    if (event->key() == Qt::Key_F5) {
        finish(QStringLiteral("-3"));
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- accounts

AccountListWindow::AccountListWindow(QWidget* parent)
    : PickListWindow(QStringLiteral("frmActList"), AccountColumns(false), parent) {
    cmdListBox[5] = new QPushButton(QStringLiteral("&Qualifier..."), this);
    cmdListBox[6] = new QPushButton(QStringLiteral("S&ymbol..."), this);
    cmdListBox[5]->setObjectName(QStringLiteral("cmdListBox5"));
    cmdListBox[6]->setObjectName(QStringLiteral("cmdListBox6"));
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout());
    for (int i : {4, 5, 6, 1, 2, 3}) row->addWidget(cmdListBox[size_t(i)]);
    connect(cmdListBox[5], &QPushButton::clicked, this, [this] { finish(QStringLiteral("-1")); });
    connect(cmdListBox[6], &QPushButton::clicked, this, [this] { finish(QStringLiteral("-2")); });
    connect(cmdListBox[3], &QPushButton::clicked, this, [this] {
        app::ShowHelp(QStringLiteral("Select Account List"));
        cmdListBox[1]->setFocus();
    });
    QMenu* only = mnuPopup->addMenu(QStringLiteral("Show &Only"));
    only->addAction(QStringLiteral("All &Classes"), this, [this] { showOnlyClass(0); });
    static const char* kClasses[] = {"&Assets", "&Liabilities", "E&quities", "&Income", "&Expenses"};
    for (int c = 1; c <= 5; ++c) only->addAction(QString::fromLatin1(kClasses[c - 1]), this, [this, c] { showOnlyClass(c); });
    static const char* kClassGroups[] = {"Assets && Lia&bilities", "Assets, Liabilities && Eq&uities",
                                         "I&ncome && Expenses"};
    for (int g = 1; g <= 3; ++g)
        only->addAction(QString::fromLatin1(kClassGroups[g - 1]), this, [this, g] { showOnlyClassGroup(g); });
    static const char* kFormatGroups[] = {"Stoc&ks", "Bon&ds", "&Mutual Funds", "&Securities", "Securities + Broker Cas&h",
                                          "&Other Investments", "Long-&Term Investments", "In&vestments",
                                          "P&rivate Equity - FMV", "&Private Equity"};
    for (int g = 1; g <= 10; ++g)
        only->addAction(QString::fromLatin1(kFormatGroups[g - 1]), this, [this, g] { showOnlyFormatGroup(g); });
    mnuIncludeSold = only->addAction(QStringLiteral("&+ Include Sold"));
    mnuIncludeSold->setCheckable(true);
    connect(mnuIncludeSold, &QAction::triggered, this, [this] { applyRowFilters(); });
    QMenu* view = mnuPopup->addMenu(QStringLiteral("&View"));
    static const char* kViews[] = {"", "Active Accounts Only For &Current Year",
                                   "&Inactive Accounts Only For Current Year", "&All Accounts For All Years"};
    for (int v = 1; v <= 3; ++v) {
        mnuView[size_t(v)] = view->addAction(QString::fromLatin1(kViews[v]));
        mnuView[size_t(v)]->setCheckable(true);
        connect(mnuView[size_t(v)], &QAction::triggered, this, [this, v] {
            setView(v);
            finish(QStringLiteral("-3"));
        });
    }
    mnuUseQualifier = mnuPopup->addAction(QStringLiteral("Use &Qualifier..."), QKeySequence(QStringLiteral("Ctrl+Q")),
                                          this, [this] { finish(QStringLiteral("-1")); });
    mnuPopup->addAction(QStringLiteral("Use S&ymbol..."), QKeySequence(QStringLiteral("Ctrl+Y")), this,
                        [this] { finish(QStringLiteral("-2")); });
}

bool AccountListWindow::includeSold() const { return mnuIncludeSold->isChecked(); }
void AccountListWindow::setIncludeSold(bool on) { mnuIncludeSold->setChecked(on); }

void AccountListWindow::setView(int view) {
    for (int v = 1; v <= 3; ++v) {
        mnuView[size_t(v)]->setChecked(v == view);
        mnuView[size_t(v)]->setEnabled(v != view);
    }
    SetAccountViewChoice(view);
}

void AccountListWindow::showOnlyClass(int accountClass) {
    classFilter_ = accountClass;
    classGroupFilter_ = formatGroupFilter_ = 0;
    applyRowFilters();
}

void AccountListWindow::showOnlyClassGroup(int group) {
    classGroupFilter_ = group;
    classFilter_ = formatGroupFilter_ = 0;
    applyRowFilters();
}

void AccountListWindow::showOnlyFormatGroup(int group) {
    formatGroupFilter_ = group;
    classFilter_ = classGroupFilter_ = 0;
    applyRowFilters();
}

void AccountListWindow::applyRowFilters() {
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto text = [&](int c) { return grid_->item(r, c) ? grid_->item(r, c)->text() : QString(); };
        bool shown = PassesSoldFilter(text(6).toInt(), includeSold()) && PassesViewFilter(text(12), text(13));
        if (classFilter_ > 0) shown = shown && text(2) == app::AccountClassName(classFilter_ - 1);
        if (classGroupFilter_ > 0) shown = shown && InClassGroup(classGroupFilter_, text(2));
        if (formatGroupFilter_ > 0) shown = shown && InFormatGroup(formatGroupFilter_, text(6).toInt());
        grid_->setRowHidden(r, !shown);
    }
}

void AccountListWindow::run(AccountListRequest& request) {
    section_ = request.section.isEmpty() ? QStringLiteral("Select Account") : request.section;
    setWindowTitle(request.caption);
    LoadFormSize(section_, this, false, true);
    loadColumnSettings(section_, true);
    const QString sold = app::settings::ReadSuiteIni(section_, QStringLiteral("IncludeSold")).trimmed();
    setIncludeSold(sold.isEmpty() ? section_ == QStringLiteral("Select Account") : sold == QStringLiteral("1"));
    setView(AccountViewChoice());
    const bool qualifierAllowed =
        !IsQualifierDialogShown() && !users::IsFunctionDenied(users::CurrentUserViewColumn(), 407);
    cmdListBox[5]->setEnabled(qualifierAllowed);
    mnuUseQualifier->setEnabled(qualifierAllowed);
    grid_->setRowCount(int(request.accounts.size()));
    for (size_t i = 0; i < request.accounts.size(); ++i) {
        const AccountListRow& row = CachedAccountRow(request.accounts[i]);
        for (int c = 0; c < kAccountListColumns; ++c) {
            QString text = row[size_t(c)];
            if (c == 1) text = QString::number(request.accounts[i]);
            if (c == 4) text = QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
            auto* item = new QTableWidgetItem(text);
            if (c == 0 && IsAccountInactive(row[12], row[13])) {
                QFont f = item->font();
                f.setItalic(true);
                item->setFont(f);
            }
            grid_->setItem(int(i), c, item);
        }
    }
    applyRowFilters();
    if (!request.symbol.isEmpty()) {
        bool any = false;
        for (int r = 0; r < grid_->rowCount(); ++r)
            any = any || app::MatchPatternList(grid_->item(r, 4)->text().trimmed(), request.symbol);
        if (!any) setWindowTitle(request.caption + QStringLiteral(" not found"));
        for (int r = 0; any && r < grid_->rowCount(); ++r)
            if (!app::LikeMatch(grid_->item(r, 4)->text().trimmed(), request.symbol)) grid_->setRowHidden(r, true);
    }
    long start = request.startRow;
    while (start >= 1 && start <= grid_->rowCount() && grid_->isRowHidden(int(start - 1))) ++start;
    if (start > grid_->rowCount()) {
        start = request.startRow;
        while (start >= 1 && grid_->isRowHidden(int(start - 1))) --start;
    }
    selectRow(start);
    cmdListBox[1]->setProperty("tag", QString());
    platform::ui().windowShown(windowTitle());
    exec();
    SaveFormPlacement(section_, this);
    saveColumnSettings(section_, true);
    app::settings::WriteSuiteIni(section_, QStringLiteral("IncludeSold"), includeSold() ? QStringLiteral("1") : QStringLiteral("0"));
    app::settings::WriteSuiteIni(section_, QStringLiteral("ViewActive"), QString::number(AccountViewChoice()));
    const QString t = tag();
    if (t.isEmpty() || t == QStringLiteral("True")) request.result = 0;
    else if (t == QStringLiteral("-1") || t == QStringLiteral("-2") || t == QStringLiteral("-3")) request.result = t.toInt();
    else request.result = int(chosenNumber());
}

// ---- payees

PayeeListWindow::PayeeListWindow(QWidget* parent)
    : PickListWindow(QStringLiteral("frmPayList"), PayeeColumns(), parent) {
    cmdListBox[5] = new QPushButton(QStringLiteral("&Use Set #..."), this);
    cmdListBox[5]->setObjectName(QStringLiteral("cmdListBox5"));
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout());
    for (int i : {4, 5, 1, 2, 3}) row->addWidget(cmdListBox[size_t(i)]);
    connect(cmdListBox[5], &QPushButton::clicked, this, [this] { finish(QStringLiteral("-1")); });
    connect(cmdListBox[3], &QPushButton::clicked, this, [this] {
        app::ShowHelp(QStringLiteral("Select Payee/Payor List"));
        cmdListBox[1]->setFocus();
    });
    QMenu* only = mnuPopup->addMenu(QStringLiteral("Show &Only"));
    only->addAction(QStringLiteral("&All Types"), this, [this] { showOnlyType(0); });
    only->addAction(QStringLiteral("Pay&ees"), this, [this] { showOnlyType(1); });
    only->addAction(QStringLiteral("Pay&ors"), this, [this] { showOnlyType(2); });
    only->addAction(QStringLiteral("Pa&yee/Payors"), this, [this] { showOnlyType(3); });
    mnuPopup->addAction(QStringLiteral("&Use Set #..."), QKeySequence(QStringLiteral("Ctrl+U")), this,
                        [this] { finish(QStringLiteral("-1")); });
}

void PayeeListWindow::showOnlyType(int type) {
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QString label = grid_->item(r, 2) ? grid_->item(r, 2)->text() : QString();
        grid_->setRowHidden(r, type != 0 && label != PayeeTypeLabel(type) && label != PayeeTypeLabel(3));
    }
}

void PayeeListWindow::run(PayeeListRequest& request) {
    setWindowTitle(request.caption);
    LoadFormSize(kPayeeSection, this, false, true);
    loadColumnSettings(kPayeeSection, false);
    grid_->setRowCount(int(request.rows.size()));
    for (size_t i = 0; i < request.rows.size(); ++i) {
        const PayeeListRow& r = request.rows[i];
        const QString texts[] = {r.nameAndFor, QString::number(r.number), PayeeTypeLabel(r.type), QString::number(r.setNo)};
        for (int c = 0; c < 4; ++c) grid_->setItem(int(i), c, new QTableWidgetItem(texts[c]));
    }
    selectRow(request.startRow);
    cmdListBox[1]->setProperty("tag", QString());
    platform::ui().windowShown(windowTitle());
    exec();
    SaveFormPlacement(kPayeeSection, this);
    saveColumnSettings(kPayeeSection, false);
    const QString t = tag();
    if (t.isEmpty() || t == QStringLiteral("True")) request.result = 0;
    else if (t == QStringLiteral("-1") || t == QStringLiteral("-3")) request.result = t.toInt();
    else request.result = int(chosenNumber());
}

void InstallPickListWindows() {
    SetAccountListWindow([](AccountListRequest& request) {
        AccountListWindow window(QApplication::activeWindow());
        window.run(request);
    });
    SetPayeeListWindow([](PayeeListRequest& request) {
        PayeeListWindow window(QApplication::activeWindow());
        window.run(request);
    });
    SetPayeeSetBox([](QString& fromText, QString& toText) {
        EditBoxDialog box(QApplication::activeWindow());
        box.setWindowTitle(QStringLiteral("Use Set Number"));
        box.addPair(QStringLiteral("&From Set#:"), QStringLiteral("Number"), fromText, 4);
        box.addPair(QStringLiteral("  &To Set#:"), QStringLiteral("Number"), toText, 4);
        LoadFormSize(QStringLiteral("Use Set Number"), &box, false, true);
        box.exec();
        SaveFormPlacement(QStringLiteral("Use Set Number"), &box);
        if (box.answerTag() != QStringLiteral("OK")) return false;
        fromText = box.txtEditField[0]->text();
        toText = box.txtEditField[1]->text();
        return true;
    });
}

}  // namespace pickers
