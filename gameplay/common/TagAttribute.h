#pragma once
// Inspector decoration: the field holds a tag name, picked from the project's
// tags in an editor. It carries nothing.

struct TagAttribute {
    TagAttribute() = default;
};
