#pragma once
// The start-up of the Gui library: what a program, a test or a benchmark with Qt Gui calls once, before its first
// report. The core then measures texts in the screen's fonts where a screen is there, reaches the clipboard, the
// desktop and the system's fonts, and its InstallReportWriters installs the PDF and HTML writers and the printer's.
namespace output {

void InstallGuiServices();

}  // namespace output
