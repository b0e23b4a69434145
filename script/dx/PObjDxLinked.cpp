/*
 * Takes a destroyed script object off its maker's list.
 */
#include "PObjDxLinked.h"

#include "PObjDx.h"

PObjDxLinked::~PObjDxLinked()
{
    if (m_maker)
        m_maker->ForgetObject(this);
}
