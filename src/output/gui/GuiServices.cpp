/*
 * Installs the Qt hooks at once and registers the GUI report writers with the core.
 */
#include "output/gui/GuiServices.h"

#include "output/ReportOutput.h"
#include "output/gui/GuiReportWriters.h"
#include "platform/gui/QtGuiHooks.h"

namespace output {

void InstallGuiServices() {
    platform::InstallQtGuiHooks();
    AddReportWriters(&InstallGuiReportWriters);
}

}  // namespace output
