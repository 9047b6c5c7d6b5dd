// Lets a record list its JSON fields once, for both directions, without seeing the JSON library:
//
//     static constexpr auto jsonFields()
//     {
//         using T = AccountProfile;
//         return json::Fields{json::field("plan", &T::plan), json::defaulted("role", &T::role)};
//     }
//
// A record that has a `void normalize()` gets it called after decoding.
#pragma once

#include <cstddef>

namespace tavelin::json {

template <class Record, class Member>
struct Field {
    const char* key;
    Member Record::*member;
    bool required;
    Member (Record::*derive)() const = nullptr;
};

/// In place of `std::tuple`, whose constraints take seconds to compile wherever a long record is included.
template <class... Each>
struct Fields {
    static constexpr std::size_t count = 0;
    void forEach(const auto&) const {}
};

template <class First, class... Rest>
struct Fields<First, Rest...> {
    static constexpr std::size_t count = 1 + sizeof...(Rest);

    constexpr Fields(First field, Rest... others)
        : first(field)
        , rest{others...}
    {
    }

    void forEach(const auto& visit) const
    {
        visit(first);
        rest.forEach(visit);
    }

    First first;
    Fields<Rest...> rest;
};

template <class... Each>
Fields(Each...) -> Fields<Each...>;

/// Must be present, unless the member is a `std::optional`: that one is left out when empty, and may be null.
template <class Record, class Member>
constexpr Field<Record, Member> field(const char* key, Member Record::*member)
{
    return {key, member, true};
}

/// When absent or null, the member keeps its default value.
template <class Record, class Member>
constexpr Field<Record, Member> defaulted(const char* key, Member Record::*member)
{
    return {key, member, false};
}

/// When absent or null, the member is worked out from the record's other fields, once those are read.
template <class Record, class Member>
constexpr Field<Record, Member> derived(const char* key, Member Record::*member, Member (Record::*derive)() const)
{
    return {key, member, false, derive};
}

} // namespace tavelin::json
