#pragma once
// A unit's own list of active buffs. The buff system fills in the operations; until it lands each unit
// binds the empty list, so the facade and its callers already reach one.

class IUnitBuffs {
public:
    virtual ~IUnitBuffs() = default;
};

class NoUnitBuffs final : public IUnitBuffs {};
