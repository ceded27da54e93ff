#pragma once

#include <QAbstractItemModelTester>

// Watches a model of ours for as long as it lives: a change signalled wrongly, or an answer
// that contradicts another (row counts, parents, indexes), fails the running test.
inline void watchModel(QAbstractItemModel* model)
{
    new QAbstractItemModelTester(
        model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}
