#pragma once
// The user's blended indexes, "userroi.ini" in the program folder: each a weighted sum of indexes of the
// benchmark file, a component's monthly return optionally multiplied by a factor and shifted by an additive.
//   [Blended Indexes] MaxIndex, BlendedIndex1, BlendedIndex2, ...   (an empty value is a free slot)
//   [<name>] Index<k>, Percent<k>, Factor<k> (when not 0), Additive<k> (when not 0), k from 1 without gaps
// Writes go through the checked settings writes: a failure shows the write-error box once (as "ZIV Blended
// Index") and sets the caller's error flag.
#include <QString>
#include <QStringList>

namespace returns {

QString UserRoiFilePath();
bool UserRoiFileExists();
int BlendedMaxIndex();
// The names in slot order: an empty slot is skipped up to MaxIndex; the first empty slot above it ends the list.
void BlendedIndexList(QStringList& list, int& count);
// A slot holds exactly this name (case counts).
bool IsBlendedIndex(const QString& name);
// Stores the name in the first free slot from 1 up, raising MaxIndex when the slot lies above it.
void AddBlendedIndexName(const QString& name, int& errorFlag);
// Empties the first slot holding the name (case not counted) and deletes the name's section.
void DeleteBlendedIndex(const QString& name, int& errorFlag);
void DeleteBlendedSection(const QString& name, int& errorFlag);
// Component k (from 1); a missing one gives an empty symbol and zeros.
void ReadBlendedComponent(const QString& name, int k, QString& symbol, double& percent, double& factor,
                          double& additive);
void WriteBlendedComponent(const QString& name, int k, const QString& symbol, double percent, double factor,
                           double additive, int& errorFlag);
// The blended monthly return in percent as text: sum of percent / 100 x (return x factor, when not 0,
// + additive). "0" for a name that is not a blended index.
QString BlendedIndexValue(const QString& name, int year, int month);

class IndexMonthValues;
namespace detail {
QString BlendedIndexValueWithin(const QString& name, int year, int month, QStringList& valuing,
                                IndexMonthValues* memo = nullptr);
}

}  // namespace returns
