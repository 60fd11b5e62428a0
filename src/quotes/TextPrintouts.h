#pragma once
// The 80-column text printouts of a quote or service order, written into the text-report
// engine's page buffer over the print datasets (header, customer, branch, staff) and the
// item print query as the "Impressão" page left it (unticked rows already dropped):
//  - ImprimeOSTexto, the standard layout;
//  - ImprimeOSMaoObraTexto, materials and labour of a service order, with or without prices;
//  - ImprimeOrcamentoOSTexto, the sub-total layout, and ImprimeOSCurtaTexto, the short work
//    order in two copies on one page.
// Each shows the print set-up, asks "Confirma Emissao" and prints only on Yes. An output error
// is shown and ends the job.
namespace plexon::quotes {

class DocumentPrintData;

void ImprimeOSTexto(DocumentPrintData& dados);
void ImprimeOSMaoObraTexto(DocumentPrintData& dados);
void ImprimeOrcamentoOSTexto(DocumentPrintData& dados);
void ImprimeOSCurtaTexto(DocumentPrintData& dados);

}  // namespace plexon::quotes
