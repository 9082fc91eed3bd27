#pragma once
// "Select Type": the issuer and issue option groups and the attribute list of a security type code.
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class SelectTypeDialog : public QDialog {
    Q_OBJECT
public:
    // Preselects code; the result is left in the OK button's tag and, after OK, in the exchanged code.
    explicit SelectTypeDialog(const QString& code, QWidget* parent = nullptr);
    QString okTag() const { return okTag_; }  // "False" after OK, "True" after Cancel
    QString code() const;                      // the code lblCode shows

    QGroupBox* fra1;
    QGroupBox* fra2;
    QGroupBox* fra3;
    std::array<QRadioButton*, 8> opt1{};   // 1..7
    std::array<QRadioButton*, 14> opt2{};  // 1..13
    QListWidget* lst3;
    QLabel* lblCode;
    QLabel* lblDesc;
    std::array<QPushButton*, 4> cmdSelectType{};  // 1 OK, 2 Cancel, 3 Help

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Group { Issuer, Issue };
    void FillSelectTypeControls();
    void PreselectSelectType(const QString& code);
    void UpdateSelectTypeCode();
    void focusOption(Group group, int index);
    int checkedIn(Group group) const;
    bool handleKey(QKeyEvent* event);
    void confirm();
    void cancel();
    void help();
    Group group_ = Group::Issuer;
    QString okTag_;
};
