#pragma once
// Type-ahead search in a list box: keys typed within the time limit build up a prefix, and the first item after
// the current one that begins with it (ignoring case, wrapping around) becomes current.
#include <QElapsedTimer>
#include <QString>
#include <functional>

class QListWidget;
class QObject;

class ListTypeAhead {
public:
    ListTypeAhead();
    // The list to search. Anything but a list box raises run-time error 0x80040001, "Client property must be of
    // type ListBox." (our run-time errors carry a number and a text, no source name).
    void setClient(QObject* client);
    QListWidget* Client() const { return client_; }
    void setTimeLimit(long milliseconds) { timeLimit_ = milliseconds < 1 ? 0 : milliseconds; }
    long TimeLimit() const { return timeLimit_; }
    void setAudibleError(bool on) { audible_ = on; }
    bool AudibleError() const { return audible_; }
    // 0 when the key was used for the search, else the key unchanged for the list's own handling.
    int KeyPress(int keyCode);
    // The clock in milliseconds (tests set a fake one).
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

private:
    QListWidget* client_ = nullptr;
    long timeLimit_ = 2000;
    bool audible_ = true;
    bool searching_ = false;
    QString text_;
    qint64 lastMatch_ = 0;
    std::function<qint64()> clock_;
};
