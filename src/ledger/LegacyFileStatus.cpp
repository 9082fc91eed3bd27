#include "ledger/LegacyFileStatus.h"

#include <QString>
#include <exception>

#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"

namespace ledger::legacy {

void RunFileOperation(db::LegacyFileStatus& status, int16_t fileCode, int16_t operation,
                      const std::function<void()>& body, const std::function<void()>& reopen) {
    status.fileCode = fileCode;
    status.operation = operation;
    bool reopened = false;
    for (;;) {
        try {
            body();
            return;
        } catch (...) {
            if (platform::IsUnwinding(std::current_exception())) throw;
            const platform::RuntimeError e = platform::ToRuntimeError(std::current_exception());
            // One silent reopen per failure: a file that stays unopenable goes to the box instead of looping.
            if (e.number() == 52 && reopen && !reopened) {
                reopened = true;
                reopen();
                continue;
            }
            reopened = false;
            status.errorNumber = static_cast<double>(e.number());
            status.errorLine = 0;
            // A damaged value of the books says which column holds what: the box names it.
            status.detail = e.description() != platform::RuntimeErrorDescription(e.number()) ? e.description() : QString();
            QString answer;
            // Returns only on Retry; the other answer ends the program.
            db::ShowFileError(status.errorNumber, status.errorLine, status, answer);
        }
    }
}

}  // namespace ledger::legacy
