#pragma once
// What a catalogue material is made of (cqmaterial.FKind): the construction
// calculator maps each layer of a cable to a material of the layer's kind.
// Copper and aluminium are the conductor metals, the kinds whose prices move
// with the metal markets.

#include <QSqlDatabase>
#include <QStringList>

namespace MaterialKind {
inline const QString Copper = QStringLiteral("铜");
inline const QString TinnedCopper = QStringLiteral("镀锡铜");
inline const QString Aluminium = QStringLiteral("铝");
inline const QString Xlpe = QStringLiteral("XLPE");
inline const QString Pvc = QStringLiteral("PVC");  // insulation compound
inline const QString PvcSheath = QStringLiteral("PVC护套");
inline const QString Pe = QStringLiteral("PE");
inline const QString Lszh = QStringLiteral("LSZH");
inline const QString Filler = QStringLiteral("填充");
inline const QString Tape = QStringLiteral("包带");
inline const QString SteelTape = QStringLiteral("钢带");
inline const QString SteelWire = QStringLiteral("钢丝");
}  // namespace MaterialKind

// Every kind, in the order the material dialog offers them.
const QStringList &MaterialKinds();

bool IsMetalKind(const QString &kind);

// The kind a material's names plainly say ("聚氯乙烯护套料" is PVC护套), or an
// empty text when they name none or more than one.
QString GuessMaterialKind(const QString &name, const QString &fullName);

// Gives every material without a kind the kind its names plainly say.
void FillPlainMaterialKinds(const QSqlDatabase &db);
