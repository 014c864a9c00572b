#pragma once
// A game scene in a test that shows a search picture.
#include "Strevan/Common/stringvar.h"
#include "scenefixture.h"

#include <cstdint>
#include <string>
#include <vector>

class SearchPictureFixture : public SceneFixture {
protected:
    // The scene file "<folder>.scene_xml" with one object per letter of kinds ('h' a "hob"
    // object to find, anything else a "mob" that is not): object i is named "thing<i>", a
    // 10 x 10 opaque picture with its mask at (50 i, y), its singular the string variable
    // "Name_thing<i>", which reads "the thing<i>".
    void AddSearchPicture(const std::string& folder, const std::string& kinds, int y)
    {
        std::string objects;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::string name = "thing" + std::to_string(i);
            const std::string element = kinds[i] == 'h' ? "hob" : "mob";
            objects += "<" + element + " name=\"" + name + "\" singular=\"Name_" + name + "\" x=\""
                + std::to_string(50 * i) + "\" y=\"" + std::to_string(y) + "\"/>";
            const std::u16string wide(name.begin(), name.end());
            DefineStringVar((u"Name_" + wide).c_str(), (u"the " + wide).c_str());
            AddTexture((folder + ".bg." + name).c_str(), 10, 10);
            AddMask((folder + ".bg.mask." + name).c_str(), 10, 10, std::vector<std::uint8_t>(100, 255));
        }
        AddRawFile((folder + ".scene_xml").c_str(), "<scene>" + objects + "</scene>");
    }
};
