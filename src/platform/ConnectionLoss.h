#pragma once
// The books' connection lost (a server that stopped or went away): the executor tells the user in one box, and until
// a new connection is open a step that fails on the books gives up without a box of its own, as Abort does (a run
// stops there, incomplete; a window's routine is left): every statement meets the same loss and every reader the
// closed record set it leaves, so each further box would only say it again, and a window that reads its lists as it
// is activated would be activated again as each box closed. A run (a FailureScope, ErrorBox.h) is a command of its
// own and is told once of its own. Kept beside the failure scopes (ErrorBox.cpp).
#include <QString>

namespace platform {

// Shows the box unless the loss was told already (in the current run, when one runs). True when it was shown now.
bool TellConnectionLost(const QString& text);
// True while the loss was told (in the current run, when one runs) and no new connection was open since.
bool ConnectionLossTold();
// A new connection is open: a later loss is told again.
void ConnectionRegained();
// While it lives, the box of a lost connection ends with these words in place of what the command could not finish
// and that the next command opens a new connection (the end of the session as the program closes: no command comes
// after it).
class LossConsequence {
public:
    explicit LossConsequence(const QString& words);
    ~LossConsequence();
    LossConsequence(const LossConsequence&) = delete;
    LossConsequence& operator=(const LossConsequence&) = delete;
    // The words of the innermost one that lives, or empty.
    static QString words();
    // The box of a lost connection was shown with the innermost one's words.
    static void NoteTold();
    // True once a box of a lost connection was shown with this one's words.
    bool told() const { return told_; }

private:
    QString words_;
    LossConsequence* outer_;
    mutable bool told_ = false;  // set through the innermost's pointer, the object itself perhaps const
};

// Books that may be read but not written (a read-only file or share, a user who may only read): the first write
// they refuse (kErrReadOnlyBooks, SqlDialect.h) is told once in the program, naming what is not kept; that step
// and every later one that meets the refusal give up without a box, as Ignore does (a step a later step needs
// leaves its routine), and a report run goes on, whole: reading is all it needs.
bool BooksReadOnlyTold();
// Tests start over.
void ForgetBooksReadOnly();
// Work the user did not ask for while it lives (a window's refresh tick, its lists read again as it is activated): a
// loss it meets shows no box, and the steps failing after it give up without theirs, as after a told loss. The user's
// next command that reads the books meets the loss and tells it, unless the server answers again by then.
class BackgroundWork {
public:
    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
};

}  // namespace platform
