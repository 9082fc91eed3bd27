// The header and footer boxes of the report window: showing the report's heading and footer, focus context, the
// "RTF" pop-up menu, the editing keys and the formatting operations the toolbar and the Edit menu also call.
#include "report/ui/HeaderFooterBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/gui/QtColours.h"
#include "report/DrillDown.h"
#include "report/ReportGridInterface.h"
#include "platform/ui/ReportGridView.h"
#include "report/ui/ReportWindow.h"

namespace report {

// Each text block becomes one paragraph and each fragment of uniform format one run.
// RtfIntoDocument reads the same fields back, so an attribute added here must be added there too,
// or it is lost when the text is next loaded.
QString DocumentToRtf(const QTextDocument& document) {
    platform::RtfDocument out;
    // pointSizeF() is -1 for a font sized in pixels, hence the fallback of 10 points.
    const double defaultSize = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 10;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        platform::RtfParagraph paragraph;
        const Qt::Alignment a = block.blockFormat().alignment();
        // Codes 1, 2 and 3 are centre, right and justify, and RtfIntoDocument maps them back the
        // same way. A left-aligned block sets no code and keeps the paragraph's default.
        if (a & Qt::AlignHCenter) paragraph.alignment = 1;
        else if (a & Qt::AlignRight) paragraph.alignment = 2;
        else if (a & Qt::AlignJustify) paragraph.alignment = 3;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            platform::RtfRun run;
            run.text = fragment.text();
            // Anything lighter than QFont::Bold is stored as not bold: a weight of 600 comes back
            // as normal, one of 900 as bold.
            run.bold = f.fontWeight() >= QFont::Bold;
            run.italic = f.fontItalic();
            run.underline = f.fontUnderline();
            // fontPointSize() is 0 where the fragment sets no size of its own. The document's
            // default size is written instead, so the stored text does not depend on the font of
            // the box that shows it.
            run.size = f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize;
            const QStringList families = f.fontFamilies().toStringList();
            run.fontName = families.isEmpty() ? QString() : families.first();
            // Only a colour set on the text is stored. Without this test, foreground() would
            // return a default brush and uncoloured text would be stored as black.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                run.colour = platform::FromQColor(f.foreground().color());
            paragraph.runs << run;
        }
        out.paragraphs << paragraph;
    }
    // An empty box is an empty heading, not one empty paragraph.
    if (out.paragraphs.size() == 1 && out.paragraphs.first().runs.isEmpty()) return QString();
    return platform::WriteRtf(out);
}

// Replaces the whole document. Clearing and inserting each raise contentsChanged, so a caller that
// must not have the text stored back has to block that itself, as HeadFootChanged does with
// loadingHeadFoot_.
void RtfIntoDocument(QTextDocument& document, const QString& rtf) {
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const platform::RtfParagraph& p : platform::ParseRtf(rtf).paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(p.alignment == 1   ? Qt::AlignHCenter
                           : p.alignment == 2 ? Qt::AlignRight
                           : p.alignment == 3 ? Qt::AlignJustify
                                              : Qt::AlignLeft);
        // A cleared document still has one empty block, which the first paragraph takes over.
        // Three paragraphs thus need two insertBlock calls; a third would leave an empty line on
        // top.
        if (first) cursor.setBlockFormat(block);
        else cursor.insertBlock(block);
        first = false;
        for (const platform::RtfRun& r : p.runs) {
            QTextCharFormat f;
            f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.italic);
            f.setFontUnderline(r.underline);
            // Size, font and colour are set only where the run has them, so the document's
            // defaults apply to the rest.
            if (r.size > 0) f.setFontPointSize(r.size);
            if (!r.fontName.isEmpty()) f.setFontFamilies(QStringList{r.fontName});
            if (r.colour.isValid()) f.setForeground(platform::ToQColor(r.colour));
            cursor.insertText(r.text, f);
        }
    }
}

}  // namespace report

namespace {

// Hands the boxes' and the grid's events to the window.
class HeadFootFilter : public QObject {
public:
    // The window is the QObject parent, so the filter is deleted with it at the latest;
    // teardownHeaderFooterBoxes may do so earlier.
    HeadFootFilter(ReportWindow* window, std::function<bool(int, QEvent*)> handler)
        : QObject(window), window_(window), handler_(std::move(handler)) {}

protected:
    // Key and focus events reach the text edit itself, mouse events its viewport, so both count as
    // the box. When the handler returns true the event ends here. The grid's FocusIn only resets
    // FocusContext and travels on. Both box pointers must be set while the filter is installed,
    // because viewport() is called on them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_->faReport && event->type() == QEvent::FocusIn) window_->FocusContext = 0;
        for (int i = 0; i < 2; ++i) {
            QTextEdit* box = window_->rtfHeadFooter[static_cast<size_t>(i)];
            if (watched == box || watched == box->viewport())
                if (handler_(i, event)) return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ReportWindow* window_;
    std::function<bool(int, QEvent*)> handler_;
};

// Decides which way a toggle goes. A selection is judged by its first character alone; without
// one, the format that the next typed text would get is tested.
bool selectionIs(QTextEdit* box, bool (*test)(const QTextCharFormat&)) {
    QTextCursor c = box->textCursor();
    if (c.hasSelection()) {
        // The format of the selection's first character.
        QTextCursor first(box->document());
        // charFormat() describes the character before the cursor. For a selection from 4 to 9 the
        // cursor goes to 5, which gives the format of the character at 4.
        first.setPosition(c.selectionStart() + 1);
        return test(first.charFormat());
    }
    return test(box->currentCharFormat());
}

// Merging changes only the properties set in f, so making text bold keeps its colour and size. The
// cursor is a copy, but its merge acts on the document. The second call covers the case without a
// selection, where the format applies to what is typed next.
void mergeFormat(QTextEdit* box, const QTextCharFormat& f) {
    QTextCursor c = box->textCursor();
    if (c.hasSelection()) c.mergeCharFormat(f);
    box->mergeCurrentCharFormat(f);
}

}  // namespace

// Undoes the connections made in setupHeaderFooterBoxes. Once the documents are disconnected, a
// change to their contents no longer reaches storeHeadFoot.
void ReportWindow::teardownHeaderFooterBoxes() {
    // A deleted filter object is taken out of every filter list it is in.
    delete headFootFilter_;
    headFootFilter_ = nullptr;
    for (QTextEdit* box : rtfHeadFooter)
        if (box) box->document()->disconnect(this);
}

// The grid and both boxes must exist by now, since they are used here without a null test.
void ReportWindow::setupHeaderFooterBoxes() {
    auto* filter = new HeadFootFilter(this, [this](int i, QEvent* e) { return headFootEvent(i, e); });
    headFootFilter_ = filter;
    faReport->installEventFilter(filter);
    for (int i = 0; i < 2; ++i) {
        QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
        // The text edit's own menu is switched off; headFootEvent opens mnuPURTF on a right-button
        // press instead.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptRichText(false);  // pasting brings plain text
        box->installEventFilter(filter);
        box->viewport()->installEventFilter(filter);
        // Every change of text or format is written to the report at once, so there is no separate
        // save step for the boxes.
        connect(box->document(), &QTextDocument::contentsChanged, this, [this, i] { storeHeadFoot(i); });
    }

    mnuPURTF = new QMenu(QStringLiteral("RTF"), this);
    mnuPURTF->setObjectName(QStringLiteral("mnuPURTF"));
    // BoxIndex is read when the entry is chosen, not when the menu is built, which lets one menu
    // serve both boxes. The operation must therefore be a member function that takes the box
    // number.
    auto item = [this](const QString& caption, void (ReportWindow::*operation)(int)) {
        QAction* a = mnuPURTF->addAction(caption);
        connect(a, &QAction::triggered, this, [this, operation] { (this->*operation)(BoxIndex); });
        return a;
    };
    xmnuPURTFUndo = mnuPURTF->addAction(QStringLiteral("&Undo           Ctrl + Z"));
    xmnuPURTFUndo->setVisible(false);
    mnuPURTF->addSeparator()->setVisible(false);
    // The key names are only part of the caption; no shortcut is set on the action. headFootEvent
    // handles the Ctrl keys, and Del is left to the text edit.
    mnuPURTFCut = item(QStringLiteral("Cu&t              Ctrl + X"), &ReportWindow::CutRtfSelection);
    mnuPURTFCopy = item(QStringLiteral("&Copy           Ctrl + C"), &ReportWindow::CopyRtfSelection);
    mnuPURTFPaste = item(QStringLiteral("&Paste          Ctrl + V"), &ReportWindow::PasteIntoRtf);
    mnuPURTFDelete = item(QStringLiteral("&Delete         Del"), &ReportWindow::DeleteRtfSelection);
    mnuPURTF->addSeparator();
    mnuPURTFBold = item(QStringLiteral("&Bold             Ctrl + B"), &ReportWindow::ToggleRtfBold);
    mnuPURTFItalic = item(QStringLiteral("&Italic            Ctrl + I"), &ReportWindow::ToggleRtfItalic);
    mnuPURTFUnderline = item(QStringLiteral("U&nderline    Ctrl + U"), &ReportWindow::ToggleRtfUnderline);
    mnuPURTFTextColor = item(QStringLiteral("Te&xt Color..."), &ReportWindow::RtfTextColor);
    mnuPURTF->addSeparator();
    mnuPURTFLeft = item(QStringLiteral("&Left             Ctrl + L"), &ReportWindow::AlignRtfLeft);
    mnuPURTFCenter = item(QStringLiteral("C&enter        Ctrl + E"), &ReportWindow::ToggleRtfCenter);
    mnuPURTRight = item(QStringLiteral("&Right           Ctrl + R"), &ReportWindow::ToggleRtfRight);
    mnuPURTF->addSeparator();
    mnuPURTFSelectAll = item(QStringLiteral("Select &All     Ctrl + A"), &ReportWindow::SelectAllRtf);
    mnuPURTF->addSeparator();
    mnuPURTFViewHeader = mnuPURTF->addAction(QStringLiteral("&Header"));
    mnuPURTFViewHeader->setCheckable(true);
    connect(mnuPURTFViewHeader, &QAction::triggered, this, [this] { mnuViewHeader_Click(); });
    mnuPURTFViewFooter = mnuPURTF->addAction(QStringLiteral("&Footer"));
    mnuPURTFViewFooter->setCheckable(true);
    connect(mnuPURTFViewFooter, &QAction::triggered, this, [this] { mnuViewFooter_Click(); });

    // The toolbar's formatting buttons act on the grid's selection when the grid had the focus last.
    GridFormatButton = [this](const QString& key) {
        if (key == QLatin1String("Bold")) ToggleCellFont(1);
        else if (key == QLatin1String("Italic")) ToggleCellFont(4);
        else if (key == QLatin1String("Underline")) ToggleCellFont(2);
        else if (key == QLatin1String("Left")) AlignSelection(platform::AlignLeftTop);
        else if (key == QLatin1String("Center")) AlignSelection(platform::AlignCenterTop);
        else if (key == QLatin1String("Right")) AlignSelection(platform::AlignRightTop);
    };
    // The pop-up menu's drill-down items and the column test that decides whether it offers them.
    DrillDown = [this](int kind) { TransDrillDownCommand(kind); };
    DrillDownPeriod = [](long col) {
        // The call needs these two variables, but only its yes or no is used. The second test runs
        // only when the first says no, and it looks at the grid's current row as well as the
        // column.
        int first = 0, last = 0;
        return report::DrillDownPeriodFor(GLOBAL.IReportMenu, GLOBAL.JTITLE, static_cast<int>(col),
                                          static_cast<int>(report::GetAccountColumn()), report::Grid().cols(),
                                          report::ShownRunPeriod(), first, last) ||
               report::DrillsDownFromFigure(GLOBAL.IReportMenu, report::Grid().currentRow(), col);
    };

    // The report's heading and footer, as rich text, go into the boxes whenever a report or a saved file sets them.
    QPointer<ReportWindow> self(this);
    // The callback is held by GLOBAL and can outlive the window. The QPointer becomes null when
    // the window is destroyed, and a later call then does nothing.
    GLOBAL.Rpt.HeadFootChanged = [self] {
        if (!self) return;
        // Without this flag, clearing a box would make storeHeadFoot overwrite the report's text
        // with an empty one, and each insertion would store a half-loaded text. It has to stay set
        // until both boxes are filled.
        self->loadingHeadFoot_ = true;
        const QString texts[2] = {GLOBAL.Rpt.HeaderRtf, GLOBAL.Rpt.FooterRtf};
        for (int i = 0; i < 2; ++i)
            report::RtfIntoDocument(*self->rtfHeadFooter[static_cast<size_t>(i)]->document(), texts[i]);
        self->loadingHeadFoot_ = false;
        self->layoutBoxes();
    };
}

// Encodes the whole box again on each change. An emptied box stores an empty string, as
// DocumentToRtf returns one for a single paragraph without runs.
void ReportWindow::storeHeadFoot(int i) {
    if (loadingHeadFoot_) return;
    const QString rtf = report::DocumentToRtf(*rtfHeadFooter[static_cast<size_t>(i)]->document());
    (i == 0 ? GLOBAL.Rpt.HeaderRtf : GLOBAL.Rpt.FooterRtf) = rtf;
}

// Returns true to end the event here and false to let the box handle it as usual. FocusIn is only
// noted: FocusContext 1 means a box had the focus last, 0 the grid, and BoxIndex tells which box.
bool ReportWindow::headFootEvent(int i, QEvent* event) {
    QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
    switch (event->type()) {
    case QEvent::FocusIn:
        FocusContext = 1;
        BoxIndex = i;
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) return false;
        ShowRtfMenu(i, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::ShortcutOverride:
    // Qt sends a ShortcutOverride before it tries the shortcuts; accepting it makes the key arrive
    // again as a KeyPress. Ctrl+B thus passes here twice, and only the second pass may toggle, or
    // bold would be switched on and straight off again.
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl is tested, so Ctrl+Shift+B acts like Ctrl+B.
        if (!(key->modifiers() & Qt::ControlModifier)) return false;
        const int k = key->key();
        // This list and the switch below must agree: a key that stands only in the list would be
        // swallowed without effect. Others, such as Ctrl+Z, stay with the text edit.
        static const QList<int> keys = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_E, Qt::Key_I,
                                        Qt::Key_L, Qt::Key_R, Qt::Key_U, Qt::Key_V, Qt::Key_X};
        if (!keys.contains(k)) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // These keys belong to the box, not to the window's menu shortcuts.
            event->accept();
            return true;
        }
        // The box's own handling of these keys adds nothing, and a key it ignored would travel on to the
        // window's key handler and format the grid as well: every one of them ends here.
        switch (k) {
        case Qt::Key_A: SelectAllRtf(i); break;
        case Qt::Key_B: ToggleRtfBold(i); break;
        case Qt::Key_C: CopyRtfSelection(i); break;
        case Qt::Key_E: ToggleRtfCenter(i); break;
        case Qt::Key_I: ToggleRtfItalic(i); break;
        case Qt::Key_L: AlignRtfLeft(i); break;
        case Qt::Key_R: ToggleRtfRight(i); break;
        case Qt::Key_U: ToggleRtfUnderline(i); break;
        case Qt::Key_V: PasteIntoRtf(i); break;
        case Qt::Key_X: CutRtfSelection(i); break;
        default: break;
        }
        (void)box;
        return true;
    }
    default: return false;
    }
}

void ReportWindow::ShowRtfMenu(int i, const QPoint& globalPos) {
    // popup() returns at once and the chosen action reads BoxIndex later, so it must be set before
    // the menu opens.
    BoxIndex = i;
    // Alignment entries are not among those switched off, since they act on the paragraph and need
    // no selection.
    const bool selected = rtfHeadFooter[static_cast<size_t>(i)]->textCursor().hasSelection();
    for (QAction* a : {mnuPURTFBold, mnuPURTFItalic, mnuPURTFUnderline, mnuPURTFTextColor, mnuPURTFCut, mnuPURTFCopy,
                       mnuPURTFDelete})
        a->setEnabled(selected);
    mnuPURTFPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    // The marks are set afresh from the boxes before each showing, whatever the last click left.
    // setChecked() does not emit triggered, so this does not run the view commands.
    mnuPURTFViewHeader->setChecked(!rtfHeadFooter[0]->isHidden());
    mnuPURTFViewFooter->setChecked(!rtfHeadFooter[1]->isHidden());
    mnuPURTF->popup(globalPos);
}

void ReportWindow::ToggleRtfBold(int i) {
    QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
    // A mixed selection becomes uniform: if its first character is bold, all of it turns normal,
    // otherwise all of it turns bold. Italic and underline work the same way.
    const bool on = selectionIs(box, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Normal : QFont::Bold);
    mergeFormat(box, f);
}

void ReportWindow::ToggleRtfItalic(int i) {
    QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
    const bool on = selectionIs(box, [](const QTextCharFormat& f) { return f.fontItalic(); });
    QTextCharFormat f;
    f.setFontItalic(!on);
    mergeFormat(box, f);
}

void ReportWindow::ToggleRtfUnderline(int i) {
    QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
    const bool on = selectionIs(box, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTextCharFormat f;
    f.setFontUnderline(!on);
    mergeFormat(box, f);
}

void ReportWindow::AlignRtfLeft(int i) { rtfHeadFooter[static_cast<size_t>(i)]->setAlignment(Qt::AlignLeft); }

void ReportWindow::ToggleRtfCenter(int i) {
    QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
    // Switching off goes to left, not back to the earlier alignment: a right-aligned paragraph
    // becomes centred, then left-aligned. ToggleRtfRight does likewise.
    box->setAlignment((box->alignment() & Qt::AlignHCenter) ? Qt::AlignLeft : Qt::AlignHCenter);
}

void ReportWindow::ToggleRtfRight(int i) {
    QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
    box->setAlignment((box->alignment() & Qt::AlignRight) ? Qt::AlignLeft : Qt::AlignRight);
}

void ReportWindow::SelectAllRtf(int i) { rtfHeadFooter[static_cast<size_t>(i)]->selectAll(); }

void ReportWindow::CopyRtfSelection(int i) {
    const QTextCursor c = rtfHeadFooter[static_cast<size_t>(i)]->textCursor();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // Only plain text is copied, in line with the boxes' plain-text paste.
    clipboard->setText(c.selection().toPlainText());
}

void ReportWindow::CutRtfSelection(int i) {
    // Copying comes first, because deleting removes the selection it reads.
    CopyRtfSelection(i);
    DeleteRtfSelection(i);
}

void ReportWindow::PasteIntoRtf(int i) {
    QTextCursor c = rtfHeadFooter[static_cast<size_t>(i)]->textCursor();
    // insertText() replaces a selection, and line breaks in the text start new paragraphs. The
    // cursor is a copy, yet the box's own cursor moves along behind the inserted text.
    c.insertText(QApplication::clipboard()->text());
}

void ReportWindow::DeleteRtfSelection(int i) {
    QTextCursor c = rtfHeadFooter[static_cast<size_t>(i)]->textCursor();
    c.removeSelectedText();
}

void ReportWindow::RtfTextColor(int i) {
    QTextEdit* box = rtfHeadFooter[static_cast<size_t>(i)];
    const QTextCursor c = box->textCursor();
    // The selection's colour, or black when it holds several.
    QColor colour(Qt::black);
    bool first = true, mixed = false;
    // The format read at p is that of the character before it, so a selection from 2 to 5 is
    // tested at 3, 4 and 5. Without a selection the loop does not run and the chooser starts from
    // black.
    for (int p = c.selectionStart() + 1; p <= c.selectionEnd(); ++p) {
        QTextCursor at(box->document());
        at.setPosition(p);
        // Text without a colour of its own reads as black here.
        const QColor here = at.charFormat().foreground().color();
        if (first) colour = here;
        else if (here != colour) mixed = true;
        first = false;
    }
    if (mixed) colour = QColor(Qt::black);
    // The window's one colour chooser; colours travel as BGR numbers there.
    long bgr = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
    // The chooser starts from bgr and puts the choice back into it. When none is installed or it
    // returns false, the text stays as it is.
    if (!PickColor || !PickColor(bgr)) return;
    // Red sits in the lowest byte: pure red is 255, and 0x0080FF unpacks to red 255, green 128,
    // blue 0.
    colour = QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    QTextCharFormat f;
    f.setForeground(colour);
    mergeFormat(box, f);
}
