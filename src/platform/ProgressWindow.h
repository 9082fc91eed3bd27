#pragma once
// The progress window as the logic sees it: a caption, four centred lines (two fixed lines, the item, the percent),
// a bar from 0 to 100 and a Cancel button whose click only leaves a cancel mark that the driving loop reads.
// platform::ui().createProgressWindow() makes one; the Qt service shows a real modeless window.
#include <QString>
#include <array>

namespace platform {

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void setCaption(const QString& caption) = 0;
    // Line 0 and 1: the fixed lines; 2: the item; 3: the percent text. Shown literally (no access keys).
    virtual void setLine(int index, const QString& text) = 0;
    virtual void setBar(int percent) = 0;
    // The cancel mark: set by a click on Cancel (or Escape) and by closing the window; cleared when shown.
    virtual bool cancelMark() const = 0;
    virtual void clearCancelMark() = 0;  // also enables Cancel again
    virtual void setCancelVisible(bool visible) = 0;
    virtual void showModeless() = 0;
    virtual void repaintNow() = 0;
};

// A window without a screen: keeps what it was told, for headless runs and tests. cancel() is the user's click.
class RecordedProgressWindow : public ProgressWindow {
public:
    void setCaption(const QString& caption) override { caption_ = caption; }
    void setLine(int index, const QString& text) override {
        if (index >= 0 && index < 4) lines_[index] = text;
    }
    void setBar(int percent) override { bar_ = percent; }
    bool cancelMark() const override { return cancelMark_; }
    void clearCancelMark() override { cancelMark_ = false; }
    void setCancelVisible(bool visible) override { cancelVisible_ = visible; }
    void showModeless() override { shown_ = true; }
    void repaintNow() override { ++repaints_; }

    void cancel() { cancelMark_ = true; }
    const QString& caption() const { return caption_; }
    const QString& line(int index) const { return lines_.at(index); }
    int bar() const { return bar_; }
    bool shown() const { return shown_; }
    bool cancelVisible() const { return cancelVisible_; }
    int repaints() const { return repaints_; }

private:
    QString caption_;
    std::array<QString, 4> lines_{QString(), QString(), QString(), QStringLiteral("%")};
    int bar_ = 0;
    bool cancelMark_ = false;
    bool cancelVisible_ = true;
    bool shown_ = false;
    int repaints_ = 0;
};

}  // namespace platform
