#pragma once
// Waiting on a database server without freezing the windows, and a server that stops answering met once a command.
//
// A statement on a server can wait its whole wait (a server that stopped answering: [SQL] ServerTimeout). It runs on
// a thread of its own while the program's thread goes on drawing its windows and running its timers, but takes no
// key or click of the user (they come after it). Only one statement is on the connection at a time: what an event
// would read or write meanwhile (a timer's, an activation's) holds back while WaitingOnServer() says so, and one that
// does not is made to wait for the statement before its own.
//
// A statement or a connect that waited its whole wait marks the server silent: no new connection is tried before
// the user's next command (a key or a click in a window, or a scripted action, outside the boxes of the command that
// met the silence), so that one command waits once and its box is drawn at once.
#include <functional>

namespace platform {

// Runs work on a thread of its own and returns when it has ended (an exception it throws is thrown here); meanwhile
// the calling thread's events run except the user's input. Work runs on the calling thread where no event loop can
// run (no application object, or a thread that is not the application's). settle, if given, runs on the calling
// thread once the work has ended and before anything else is asked of the server: in an event that waited for the
// work (AwaitServerWork) or else as the call returns, so that what the work met (a connection lost, a wait waited
// out) is known to the statement that waited for it before that one is sent.
void RunWhileScreenDrawn(const std::function<void()>& work, const std::function<void()>& settle = {});
// True while a work of RunWhileScreenDrawn runs.
bool WaitingOnServer();
// Waits, without events, until the work that runs (if any) has ended, and settles it.
void AwaitServerWork();

// The server waited out a whole wait in this command.
void NoteServerSilent();
// True from NoteServerSilent until the user's next command.
bool ServerSilent();
// A lost connection was told to the user in this command (platform/ConnectionLoss.h): a run the same command starts
// (Screen after the window's own reads failed) does not tell it again.
void NoteLossToldInCommand();
// True from NoteLossToldInCommand until the user's next command or a new connection.
bool LossToldInCommand();
// The user gave up waiting for a busy database in this command (its "Retry?" answered No): the command's later
// statements that meet the lock fail at once, without a wait or a box of their own, and so do the steps failing
// after them. The user's next command, or a new connection, waits and asks again.
void NoteBusyGivenUp();
// True from NoteBusyGivenUp until the user's next command or a new connection.
bool BusyGivenUp();
// A command of the user begins (a scripted action; keys and clicks are seen by the application's event filter).
void UserCommandBegins();
// A new connection to the server is open: it answers again.
void ServerAnswers();
// The silence ends before the user's next command: what must be tried once more (the end of the session as the
// program closes) waits for the server once again. With afterSeconds, only a silence noted at least that long ago
// (the heartbeat of an idle program, which no command would otherwise bring back).
void AskServerAgain(int afterSeconds = 0);

}  // namespace platform
