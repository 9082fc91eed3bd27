#pragma once
// Helpers shared by the files of the Entity module (not for other modules).
#include <QString>
#include <functional>
#include <optional>

#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace db::entity {

// An OK box without icon under the program title.
void okBox(const QString& text);
// "for Entity No:" and the number with its leading blank.
QString entityKeyLine(long entityNo);
// One member: prepare the module record set (read or write), the body's steps, close on every path. The box is
// the title, the error number, CR LF, the description and, when keyLine is set, CR LF and the key line (an empty
// key line leaves the text ending in CR LF).
void runMember(bool read, const QString& title, const std::optional<QString>& keyLine,
               const std::function<void(platform::StepRunner&)>& body);
// Fails (91 or 3704) when the statement produced no result to read.
void requireResult(const platform::RecordSetPtr& rs);
// "Entity", or the table qualified by the database when one is named.
QString tableName(const QString& database);

}  // namespace db::entity
