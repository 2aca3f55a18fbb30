#pragma once

// Common root of the model's objects, so that the chart can keep references to "the object
// under the mouse" of any kind and find its kind with dynamic_cast.
class TObject {
public:
    virtual ~TObject() = default;
};
