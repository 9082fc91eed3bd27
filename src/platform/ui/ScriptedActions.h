#pragma once
// Scripted user actions for runs without a person at the keyboard: when ORBISK_UI_ACTIONS names a file, its lines
// are played one after another in the event loop, as keys and clicks on the program's controls (found by object
// name among the visible windows). With the scripted boxes (ORBISK_UI_SCRIPT) this drives the whole program.
//
// Lines (blank lines and lines starting with "#" are skipped):
//   wait <ms>                        let the program run for a while
//   waitfor <object>                 wait (up to 30 s) until a visible control of that name exists (else skipped)
//   focus <object>                   give the control the focus
//   click <object>                   click a button (or an option, a check box); waits (up to 30 s) while the
//                                    button is disabled, as a window may still be busy with the last action
//   key <object> <key> [<text>]      press and release a key on the control; key as Qt names it ("F3", "Down",
//                                    "Right", "P", "Shift+F3"); text: the character the key types
//   choose <object> <item text>      choose the item of a combo box (as a mouse click on it), of a list or the
//                                    first showing node of a tree with that text (a click on it); waits (up to
//                                    30 s) for the control and the item, as a list may still be filling
//   type <object> <text>             type the text into the control, a key press a character
//   cell <object> <row> <col> <text> put the text into an editable cell of a table, as a finished edit does
//   items <object> <file>           append the lines of a list or combo box to the file, one per line; of a tree
//                                    its showing nodes, two blanks per level before the text
//   grid <file>                      write the report grid's text, TAB between cells, one line per row
//   trigger <object> <caption>       choose the enabled menu command with that caption (access keys left out,
//                                    "Print Preview...") of the control's window
//   menu <object> <Menu>|<Item>      run the item of the menu bar of the control's window (captions without "&"
//                                    and "...")
//   shot <object> <file.png>         save a picture of the window that holds the control
//   close <object>                   close the window (a dialog: as Escape, Cancel)
// A control of a control array answers to its name with the index ("cmdPrint3") or with "_" before the index
// ("cmdPrint_3"); the modal dialog on top is searched first. A line that names no such control (or a waitfor
// whose control never came) is written to stderr ("scripted action skipped: <line>") and skipped. A click or key
// that opens a modal dialog does not stop the script: the lines after it are played in the dialog (start them with
// "waitfor <dialog>").
#include <QString>

namespace platform {

// Starts playing the file named by ORBISK_UI_ACTIONS (nothing when it is not set). Returns at once.
void StartScriptedActionsFromEnvironment();
// Starts playing a script text (tests).
void StartScriptedActions(const QString& scriptText);

// While one lives (a report run that lets window events run), the scripted lines wait, as a user waits for the run
// to end; a modal dialog that opens on top meanwhile (the run asks something) takes the lines that follow. Without
// it a line played in the middle of the run would read a half-built report or the window of the last one.
class ScriptedActionsPause {
public:
    ScriptedActionsPause();
    ~ScriptedActionsPause();
    ScriptedActionsPause(const ScriptedActionsPause&) = delete;
    ScriptedActionsPause& operator=(const ScriptedActionsPause&) = delete;
};

}  // namespace platform
