#pragma once
// Steps this test program runs as a child of itself, at another scale (ORBISK_SCALED_CHILD, ORBISK_TEST_SCALE), and
// the parent's side: starting one and reading what it found.
#include <QByteArray>
#include <QString>

namespace scaled {

// Runs the named step; its findings go to standard output. Returns the program's exit code.
int RunChild(const QString& name);

// Runs this program as a child that does the named step at the scale, in the same program and Windows folders
// (ORBISK_HOME, ORBISK_WINDIR); returns what it wrote, or an empty text when it failed.
QString RunChildAtScale(const QString& name, const QByteArray& scale);

}  // namespace scaled
