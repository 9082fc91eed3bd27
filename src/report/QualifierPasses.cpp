#include "report/QualifierPasses.h"

#include "app/CommonArea.h"

namespace report {

bool HasQualifierList(const QString& text) { return text.contains(QLatin1Char(';')); }

void NextQualifierPass(QString& list, QString& current, bool& more) {
    const qsizetype at = list.indexOf(QLatin1Char(';'));
    if (at < 0) {
        current = list;
        list.clear();
        more = false;
        return;
    }
    current = list.left(at);
    list = list.mid(at + 1);
    more = true;
}

void SaveQualifierList(const QString& list) { GLOBAL.Rpt.QualifierList = list; }
QString GetQualifierList() { return GLOBAL.Rpt.QualifierList; }
void SetLastQualifierPass(bool last) { GLOBAL.Rpt.LastQualifierPass = last; }
bool IsLastQualifierPass() { return GLOBAL.Rpt.LastQualifierPass; }

}  // namespace report
