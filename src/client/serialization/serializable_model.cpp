/*
 * Rebuilds the JSON on every call, so in-place changes show.
 */
#include "client/serialization/serializable_model.h"

namespace corvane {

std::string SerializableModel::toString() const {
    return JsonValue(toJson()).toCompactString();
}

} // namespace corvane
