// Mesh inputs made by code: text .x files of a given size and mesh packages
// composed byte by byte (independently of the writer under test).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace meshtest {

inline void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The package of an .x text and (name, bytes) entries, ended by a 0 size.
inline std::string MakePackage(const std::string& x, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out("MIVOKA DX3DMESH 1.0.0.0", 23);
    out += '\0';
    PutU32(out, uint32_t(28 + x.size()));
    out += x;
    for (const auto& entry : entries) {
        PutU32(out, uint32_t(entry.second.size()));
        out += entry.first;
        out += '\0';
        out += entry.second;
    }
    PutU32(out, 0);
    return out;
}

inline std::string Number(double v)
{
    char text[32];
    snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// An open tube of about faces triangles round the z axis (radius 1, from
// z = -1 to 1), one material, no texture: a ray across it crosses it twice.
inline std::string MakeTubeX(int faces)
{
    int around = 50;
    int rings = faces / (2 * around);
    if (rings < 1)
        rings = 1;
    std::vector<std::string> vertices;
    for (int r = 0; r <= rings; ++r) {
        double z = -1.0 + 2.0 * r / rings;
        for (int a = 0; a < around; ++a) {
            double t = 6.283185307179586 * a / around;
            vertices.push_back(Number(std::cos(t)) + ";" + Number(std::sin(t)) + ";" + Number(z) + ";");
        }
    }
    std::string x = "xof 0303txt 0032\nMesh Tube {\n " + std::to_string(vertices.size()) + ";\n";
    for (size_t i = 0; i < vertices.size(); ++i)
        x += " " + vertices[i] + (i + 1 < vertices.size() ? ",\n" : ";\n");
    int count = rings * around * 2;
    x += " " + std::to_string(count) + ";\n";
    int written = 0;
    for (int r = 0; r < rings; ++r) {
        for (int a = 0; a < around; ++a) {
            int p = r * around + a, q = r * around + (a + 1) % around;
            int P = p + around, Q = q + around;
            const int tris[2][3] = {{p, P, q}, {q, P, Q}};
            for (const auto& t : tris) {
                ++written;
                x += " 3;" + std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) +
                     (written < count ? ";,\n" : ";;\n");
            }
        }
    }
    x += " MeshMaterialList {\n  1;\n  " + std::to_string(count) + ";\n";
    for (int i = 0; i < count; ++i)
        x += i + 1 < count ? "  0,\n" : "  0;\n";
    x += "  Material {\n   0.5;0.5;0.5;1.0;;\n   0.0;\n   0.0;0.0;0.0;;\n"
         "   0.0;0.0;0.0;;\n  }\n }\n}\n";
    return x;
}

// An axis-aligned box of half size h, closed, one material.
inline std::string MakeBoxX(double h)
{
    const int v[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                         {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int f[12][3] = {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 4, 7}, {0, 7, 3},
                          {1, 2, 6}, {1, 6, 5}, {3, 7, 6}, {3, 6, 2}, {0, 1, 5}, {0, 5, 4}};
    std::string x = "xof 0303txt 0032\nMesh Box {\n 8;\n";
    for (int i = 0; i < 8; ++i)
        x += " " + Number(v[i][0] * h) + ";" + Number(v[i][1] * h) + ";" + Number(v[i][2] * h) + (i < 7 ? ";,\n" : ";;\n");
    x += " 12;\n";
    for (int i = 0; i < 12; ++i)
        x += " 3;" + std::to_string(f[i][0]) + "," + std::to_string(f[i][1]) + "," + std::to_string(f[i][2]) +
             (i < 11 ? ";,\n" : ";;\n");
    x += "}\n";
    return x;
}

}  // namespace meshtest
