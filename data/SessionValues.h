#pragma once

#include <QString>

namespace jianjie::data {

// The values of one run that every window reads: who is logged in, where, and the
// state of the record view. Filled by the login and the main window.
struct SessionValues {
    QString LoginUser;
    QString LoginPassword;
    QString DatabaseName;
    QString ServerChoice;
    QString ProgramDir;
    QString TitlePrefix = QStringLiteral("笺捷1.1 ");
    QString ServerDate;
    QString ServerTime;
    QString CurrentTable;
    qint64 RecordTotal = 0;
    int PageSize = 3000;
    qint64 TempMaxID = 0;
    bool QueryMode = false;
    bool DataChanged = false;
    int WindowNo = 0;
    int ConfirmAnswer = 0;
    bool InputWindowOpen = false;
    QString DictFieldName;
};

} // namespace jianjie::data
