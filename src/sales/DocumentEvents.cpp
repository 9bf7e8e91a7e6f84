#include "sales/DocumentEvents.h"

DocumentEvents *DocumentEvents::instance()
{
    static DocumentEvents events;
    return &events;
}
