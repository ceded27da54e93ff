#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// What an inpatient receipt says besides the charge: the stay, the department, the work
// unit or address and three further amounts. The charge window fills none of it; a date
// without a value prints blank.
struct InpatientDetails {
    QDate dtInHospital;
    QDate dtOutHospital;
    QString sDepartment;
    QString sWorkUnit;
    Money dblInExtra1; // printed with a minus sign before it
    Money dblInExtra2;
    Money dblInExtra3;
};
