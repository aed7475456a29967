// Only here so the test programs have a precompiled header to share.
