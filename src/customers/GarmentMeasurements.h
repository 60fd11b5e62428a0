#pragma once
// The measurements of a garment measurement sheet, caption and field of `Clifor_MedidasConfec`, in
// the order the form lays them out and the production tickets print them.

namespace plexon::customers {

struct GarmentMeasurement {
    const char* caption;  // UTF-8
    const char* field;
};

inline constexpr GarmentMeasurement kJacketMeasurements[] = {
    {"Ombro a Ombro", "Jqt_OmbroaOmbro"},       {"Altura Costa", "Jqt_AlturaCosta"},
    {"Alt. Cotovelo 1", "Jqt_AlturaCotovelo1"}, {"Alt. Cotovelo 2", "Jqt_AlturaCotovelo2"},
    {"Alt. Cotovelo 3", "Jqt_AlturaCotovelo3"}, {"Ombro", "Jqt_Ombro"},
    {"Ombro H. Seio", "Jqt_OmbroHSeio"},        {"Compr. Manga", "Jqt_ComprimentoManga"},
    {"Peito", "Jqt_Peito"},                     {"Barriga", "Jqt_Barriga"},
    {"Altura Barriga", "Jqt_AlturaBarriga"},    {"Cintura", "Jqt_Cintura"},
    {"Cava", "Jqt_ACava"},                      {"Biceps", "Jqt_Biceps"},
    {"Pescoço", "Jqt_Pescoco"},                 {"Ante Braço", "Jqt_AnteBraco"},
    {"Punho", "Jqt_Punho"}};

inline constexpr GarmentMeasurement kTrousersMeasurements[] = {
    {"Cintura", "Calca_Cintura"},              {"Quadril", "Calca_Quadril"},
    {"Compr. Total", "Calca_ComprimetoTotal"}, {"Entre Perna", "Calca_EntrePerna"},
    {"Altura Joelho", "Calca_AlturaJoelho"},   {"Altura Joelho 2", "Calca_AlturaJoelho2"},
    {"Circ. Coxa", "Calca_CircCoxa"},          {"Ac. Joelho", "Calca_AcJoe"},
    {"Ab. Joelho", "Calca_AbJoe"},             {"Larg. Panturrilha", "Calca_LarguraPanturrilha"},
    {"Boca Perna", "Calca_BocaPerna"}};

// The wearer's own, typed beside the trousers and printed on their own line.
inline constexpr GarmentMeasurement kWearerMeasurements[] = {{"Peso", "Peso"}, {"Altura", "Altura"}};

}  // namespace plexon::customers
