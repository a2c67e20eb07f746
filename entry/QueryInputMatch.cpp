#include "QueryInputMatch.h"

#include "DataModule.h"
#include "ProgramDir.h"
#include "SearchCondition.h"
#include "SqlText.h"

#include <QScopeGuard>

namespace jianjie::entry {

QStringList QueryInputMatch::query(const QString &table, const QString &field, const QString &text)
{
    return {QStringLiteral("select top %1 * from ").arg(MaxMatches) + table,
            QStringLiteral("where ") + search::fieldReference(field) + QStringLiteral(" like ")
                + data::SqlText::quoted(u'%' + data::SqlText::likeLiteral(text) + u'%')};
}

int QueryInputMatch::find(data::DataModule &module, const QString &table, const QString &field, const QString &text)
{
    data::ClientDataset &matches = *module.s4;
    matches.close();
    // The scratch dataset keeps its own packets for whoever uses it next.
    const auto restore = qScopeGuard([&matches, packets = matches.packetRecords()] { matches.setPacketRecords(packets); });
    matches.setPacketRecords(PacketRows);
    module.openQuery(matches, query(table, field, text));
    // At most MaxMatches rows: all of them, so the count is the whole answer.
    matches.fetchAll();
    return matches.recordCount();
}

QString QueryInputMatch::rememberedFieldPath(const data::SessionValues &session)
{
    return settings::ProgramDir::path(QStringLiteral("set"), QStringLiteral("morensearch_lrs_field") + session.LoginUser
                                                                 + QString::number(session.WindowNo));
}

} // namespace jianjie::entry
