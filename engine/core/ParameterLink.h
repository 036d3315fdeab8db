#pragma once

#include <string>

class Parameter;

// A reference from one parameter to another by id. The kernel resolves the
// target when it binds its list (DSPKernel::bindParameterList); an id that
// names no automatable parameter leaves the target null. The id doubles as
// the record's name when preset files store a linked value as text.
struct ParameterLink
{
    std::string id;
    Parameter* target = nullptr;
};
