#pragma once
// Add Family or Entity: the name of a new family, or the entity to add to the selected family (from the names the
// families window has loaded, or any entity through Open Entity's list). OK checks the family name whole, pasted
// text included, before the dialog closes.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AddFamilyDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { KindFamily = 1, KindEntity = 2 };
    // entityNames: what the combo box offers; entityMode: the Entity option chosen (the name box off), else the
    // Family option with the Entity option off.
    AddFamilyDialog(const QStringList& entityNames, bool entityMode, QWidget* parent = nullptr);

    // In entity mode: the Family option chosen instead, the Entity option still offered.
    void ChooseFamilyOption();
    // OK: true when the input was accepted (the dialog then closes).
    bool Ok();
    // List...: an entity chosen in Open Entity's list goes into the entity box (false when none was chosen).
    bool ListEntities();
    int kind() const { return kind_; }
    QString name() const { return name_; }
    QLineEdit* nameBox() const { return txtFamilyName_; }
    QComboBox* entityBox() const { return cboEntity_; }
    // The names the entity box offers now, those chosen through List... included.
    QStringList entityNames() const;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QRadioButton* optFamily_ = nullptr;
    QRadioButton* optEntity_ = nullptr;
    QLineEdit* txtFamilyName_ = nullptr;
    QComboBox* cboEntity_ = nullptr;
    QPushButton* cmdList_ = nullptr;
    int kind_ = KindFamily;
    QString name_;
    QString lastListed_;  // the entity last chosen through List...
    QString focusText_;   // the name box's or entity box's text when it last took the focus (Esc puts it back)
};
