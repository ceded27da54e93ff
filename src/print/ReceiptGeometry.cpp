/*
 * Unit is about 56.7 twips per millimetre (1440 / 25.4), times factor and sngScale: scale 0.5
 * gives 28.35.
 */
#include "ReceiptGeometry.h"

#include "PrintState.h"

ReceiptGeometry::ReceiptGeometry(
    const PrintState& state, double factor, double originX, double originY)
    : m_unit(56.7 * factor * state.sngScale)
    , m_left(state.sngLeft + originX)
    , m_top(state.sngTop + originY)
{
}
