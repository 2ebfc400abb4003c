#pragma once

#include "client/serialization/type_readers.h"

namespace corvane::service {

// Adds to readers the service records and enumerations of caches, the cluster, cloud storage, future
// calls, bulk data, filters and database definitions and migrations, so that the service registry
// reads them by class name, as nullable types and as list elements. Returns readers.
TypeReaders& addOtherServiceTypes(TypeReaders& readers);

} // namespace corvane::service
