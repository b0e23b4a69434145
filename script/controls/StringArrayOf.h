// A new StringArray object holding a copy of a list of texts; null when the
// class cannot make one. The caller deletes it.
#pragma once

class PApp;
class PObject;
class SStringArray;

PObject* NewStringArrayOf(PApp* app, const SStringArray* texts);
