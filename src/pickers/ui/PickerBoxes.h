#pragma once
// The account box (frmActBox) and the payee box (frmPayBox): type or pick one account, or one payee with its For
// text, with List, Prev, Next and Qualifier (accounts) or Use Set # (payees). The result is left in the tag of
// cmdActBox(0) / cmdPayBox(0): "OK" or "Cancel".
#include <array>

#include "pickers/ui/PickerKeys.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pickers {

class AccountBox : public PickerDialog {
    Q_OBJECT
public:
    explicit AccountBox(QWidget* parent = nullptr);
    void ok();
    // The account list; a chosen account runs OK. From the drop-down, nothing chosen gives the combo the focus.
    void list(bool fromDropDown = false);
    void step(int direction);
    void initialCaps();
    void showQualifierLabel();
    QString result() const;

    QLabel* lblActBox = nullptr;
    QComboBox* cboActBox = nullptr;
    QLabel* lblAcctQual = nullptr;
    std::array<QPushButton*, 8> cmdActBox{};
    int mode = 0;

protected:
    bool letterKey(int letter, QWidget* control) override;
    void helpKey() override;
    void acceptKey() override { ok(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class PayeeBox : public PickerDialog {
    Q_OBJECT
public:
    explicit PayeeBox(QWidget* parent = nullptr);
    // Name and For from the fields: a name "SMITH/RENT" is the name SMITH with the For RENT. False after a warning.
    // A changed name with the For as the box opened, read while the name box has the focus, takes no For: the For
    // shown belonged to the payee first named.
    bool readFields(QString& name, QString& forText);
    // Remembers the name and For the box opens with.
    void rememberOpening();
    void ok();
    // The payee list; a chosen payee runs OK. From the drop-down, nothing chosen gives the name box the focus.
    void list(bool fromDropDown = false);
    void step(int direction);
    QString result() const;

    QLabel* lblPayBox = nullptr;
    QComboBox* cboPayBox = nullptr;
    QLabel* lblPayFor = nullptr;
    QLineEdit* txtPayFor = nullptr;
    QLabel* lblPaySetNo = nullptr;
    std::array<QPushButton*, 7> cmdPayBox{};
    int mode = 0;
    int payeeType = 0;

protected:
    bool letterKey(int letter, QWidget* control) override;
    void helpKey() override;
    void acceptKey() override { ok(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString focusText_;  // name, and "/" and For, when the name box last got the focus
    QString openName_, openFor_;  // as the box opened, left-trimmed and cased
};

bool ShowAccountBox(QString& accountText, const QString& caption, int mode);
bool ShowPayeeBox(QString& name, QString& forText, const QString& caption, int payeeType, int& mode);

// Installs every window of the pickers behind the logic's hooks (lists, set box, qualifier dialogs, symbols).
void InstallPickerWindows();

}  // namespace pickers
