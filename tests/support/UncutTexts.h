#pragma once
// The texts of a shown window that a user would read cut: a label, button, check box, option or frame caption
// narrower than its text, or cut at the side where a scroll area holds it (a dialog wider than the screen scrolls
// sideways). Word-wrapped labels wrap rather than cut and are left out.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegion>
#include <QStringList>
#include <QWidget>

inline QStringList CutTexts(const QWidget* window) {
    QStringList cut;
    auto shown = [](QString text) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window) continue;
        QString text;
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap() || label->textFormat() == Qt::RichText) continue;
            text = label->text();
            needed = label->minimumSizeHint().width();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            text = box->text();
            needed = box->sizeHint().width();
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            text = option->text();
            needed = option->sizeHint().width();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            needed = QFontMetrics(button->font()).horizontalAdvance(shown(text));
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            text = frame->title();
            needed = QFontMetrics(frame->font()).horizontalAdvance(shown(text));
        }
        if (text.trimmed().isEmpty()) continue;
        const QString name = shown(text) + QStringLiteral(" (") + w->objectName() + QLatin1Char(')');
        if (w->width() < needed)
            cut << name + QStringLiteral(": ") + QString::number(w->width()) + QStringLiteral(" of ") + QString::number(needed);
        const QRegion visible = w->visibleRegion();
        if (!visible.isEmpty() && visible.boundingRect().width() < w->width())
            cut << name + QStringLiteral(": cut at the side, ") + QString::number(visible.boundingRect().width()) +
                       QStringLiteral(" of ") + QString::number(w->width()) + QStringLiteral(" shown");
    }
    return cut;
}
