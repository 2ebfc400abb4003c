/*
 * Maps the picture record's members to their field names, in one table built on first use.
 */
#include "protocol/auth/user_image.h"

namespace corvane {

const FieldTable<UserImage>& UserImage::fields() {
    static const FieldTable<UserImage> table{
        field<&UserImage::id>("id"),
        field<&UserImage::userId>("userId"),
        field<&UserImage::version>("version"),
        field<&UserImage::url>("url"),
    };
    return table;
}

} // namespace corvane
